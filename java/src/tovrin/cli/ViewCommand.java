package tovrin.cli;

import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.lang.reflect.Proxy;
import java.net.BindException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.function.Consumer;
import tovrin.input.InputException;
import tovrin.input.TempDir;
import tovrin.plot.Plot;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.render.FigureFont;
import tovrin.view.PageFiles;
import tovrin.view.ViewServer;
import tovrin.view.Viewer;

/**
 * dotplot --view [options] source.fa query.fa: reads the inputs and computes
 * the command's plot as the command does (any failure is the command's line
 * and status), then serves it to the browser (ViewServer) on the loopback
 * address, prints one line with the address, opens the browser where there is
 * a display, and runs until Ctrl-C or SIGTERM, which end it with status 0
 * after its temporary folder is removed.
 */
public final class ViewCommand {
  /** How long an engine call that is running when the viewer stops is waited for. */
  static final long STOP_WAIT_MILLIS = 30_000;

  private ViewCommand() {}

  /** A viewer as --view makes it: its inputs, the command's plot of them, the Viewer. */
  public record Prepared(Plotter plotter, Plot overview, Viewer viewer) {}

  /**
   * The viewer of a command line as --view makes it (args without --view and
   * without the picture), its inputs read into tmp and its overview computed,
   * after change has seen the plot's settings; for tests and hosts that serve
   * it themselves. The caller closes the Plotter.
   */
  public static Prepared prepare(List<String> args, TempDir tmp, Consumer<PlotSettings> change)
      throws InputException {
    List<String> all = new ArrayList<>(args);
    all.add(0, "--view");
    PlotOptions o;
    try {
      o = PlotOptions.parse(all);
    } catch (PlotOptions.UsageException ex) {
      throw new InputException("dotplot: " + ex.getMessage() + " (see dotplot --help)", 2);
    }
    PlotSettings settings = DotPlot.settings(o, new Console(OutputStream.nullOutputStream(),
        new PrintStream(OutputStream.nullOutputStream()), false));
    change.accept(settings);
    return prepare(o, settings, tmp);
  }

  private static Prepared prepare(PlotOptions o, PlotSettings settings, TempDir tmp) throws InputException {
    // A pan along the query axis keeps the source segments: their indexes serve the next view.
    settings.keepIndexes = true;
    Plotter plotter = Plotter.open(o.source, o.query, settings, tmp);
    try {
      Plot overview = plotter.plot(o.sourceRegions, o.queryRegions, o.scale, o.layout);
      Viewer viewer = new Viewer(plotter, DotPlot.viewRun(o, plotter), overview);
      if (o.at != null) viewer.checkView(o.at, "--at");
      return new Prepared(plotter, overview, viewer);
    } catch (InputException | RuntimeException | Error ex) {
      plotter.close();
      throw ex;
    }
  }

  static int run(PlotOptions o, Console console) throws InputException, IOException {
    loadFontAside();
    PageFiles page = PageFiles.fromBuild();
    PlotSettings settings = DotPlot.settings(o, console);
    // Standard output holds the address line alone; the plan goes where the engine's lines go.
    if (o.verbose) settings.notes = console::error;
    TempDir tmp = TempDir.create(o.tmp);
    Plotter plotter = null;
    ViewServer server = null;
    boolean engineEnded = true;
    try {
      Prepared prep = prepare(o, settings, tmp);
      plotter = prep.plotter();
      Viewer viewer = prep.viewer();
      // Views are computed for the page, which shows its own sign of progress.
      settings.progress = what -> {};
      CountDownLatch stop = new CountDownLatch(1);
      onSignals(stop::countDown);
      int port = Math.max(0, o.port);
      try {
        server = ViewServer.start(viewer, page, port);
      } catch (BindException ex) {
        String why = ex.getMessage() == null ? "taken" : ex.getMessage().toLowerCase(java.util.Locale.ROOT);
        throw new InputException("dotplot: cannot listen on 127.0.0.1:" + port + ": " + why
            + (port > 0 ? "; choose another --port, or leave it out for a free one" : ""), 1);
      }
      console.result("dotplot: viewing " + DotPlot.fileName(o.source) + " x " + DotPlot.fileName(o.query) + " at "
          + server.address());
      if (!o.noBrowser) openBrowser(server.address(), tmp);
      stop.await();
      return 0;
    } catch (InterruptedException ex) {
      return 0;
    } finally {
      if (server != null) engineEnded = server.stop(STOP_WAIT_MILLIS);
      // An engine call still running holds its engine: the engines are then left to the end of the process.
      if (plotter != null && engineEnded) plotter.close();
      tmp.close();
    }
  }

  /**
   * Loads the figures' font on a thread of its own: reading its file takes about
   * 0.2 s, which the first view's figure would otherwise wait for after the
   * overview is computed; meanwhile the engine reads and compares on the other cores.
   */
  static void loadFontAside() {
    Thread t = new Thread(() -> {
      try {
        FigureFont.width("0", 10);
      } catch (RuntimeException | LinkageError ex) {
        // the figure's own use of the font meets it again and reports it
      }
    }, "dotplot-font");
    t.setDaemon(true);
    t.start();
  }

  /**
   * Ctrl-C, SIGTERM and a closed terminal run stop (on a thread of the JVM's),
   * so that the viewer ends as it would end by itself, with status 0. Java has
   * no public API for this; where the JDK's own signal class cannot be reached,
   * the JVM's default stays: its shutdown hooks remove the temporary folder, and
   * the status is that of the signal.
   */
  static void onSignals(Runnable stop) {
    try {
      Class<?> signal = Class.forName("sun.misc.Signal");
      Class<?> handler = Class.forName("sun.misc.SignalHandler");
      Object h = Proxy.newProxyInstance(handler.getClassLoader(), new Class<?>[] {handler}, (proxy, m, args) -> {
        switch (m.getName()) {
          case "handle": stop.run(); return null;
          case "hashCode": return System.identityHashCode(proxy);
          case "equals": return proxy == args[0];
          default: return "dotplot signal handler";
        }
      });
      for (String name : List.of("INT", "TERM", "HUP"))
        signal.getMethod("handle", signal, handler).invoke(null, signal.getConstructor(String.class).newInstance(name), h);
    } catch (ReflectiveOperationException | RuntimeException | LinkageError ex) {
      // the JVM's own handling stays
    }
  }

  /**
   * Opens the page in the default browser when there is a display, through
   * xdg-open. The address holds the token, and a command's arguments can be
   * read by every user of the machine, so the browser is given a file that
   * only this user can read and that sends it on to the address.
   */
  static void openBrowser(String address, TempDir tmp) {
    if (blank(System.getenv("DISPLAY")) && blank(System.getenv("WAYLAND_DISPLAY"))) return;
    Path opener = onPath("xdg-open");
    if (opener == null) return;
    try {
      Path f = tmp.newFile("open-", ".html");
      Files.setPosixFilePermissions(f, PosixFilePermissions.fromString("rw-------"));
      String html = "<!doctype html><meta charset=\"utf-8\"><meta name=\"referrer\" content=\"no-referrer\">"
          + "<meta http-equiv=\"refresh\" content=\"0;url=" + address + "\"><title>dotplot</title>"
          + "<a href=\"" + address + "\">Open the viewer</a>\n";
      Files.write(f, html.getBytes(StandardCharsets.UTF_8));
      new ProcessBuilder(opener.toString(), f.toUri().toString()).redirectInput(ProcessBuilder.Redirect.from(
          Paths.get("/dev/null").toFile())).redirectOutput(ProcessBuilder.Redirect.DISCARD)
          .redirectError(ProcessBuilder.Redirect.DISCARD).start();
    } catch (IOException | InputException | RuntimeException ex) {
      // the printed address still opens the page
    }
  }

  private static boolean blank(String s) {
    return s == null || s.isBlank();
  }

  private static Path onPath(String command) {
    String path = System.getenv("PATH");
    if (path == null) return null;
    for (String dir : path.split(":")) {
      if (dir.isEmpty()) continue;
      Path p = Paths.get(dir, command);
      if (Files.isExecutable(p) && !Files.isDirectory(p)) return p;
    }
    return null;
  }
}
