package tovrin.view;

import static tovrin.testkit.Folders.list;
import static tovrin.testkit.Folders.readAll;
import static org.junit.jupiter.api.Assertions.*;

import java.io.BufferedReader;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.net.ServerSocket;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import tovrin.cli.DotPlot;

/**
 * dotplot --view as users run it: what the command line refuses, --at, the
 * one line it prints, and its end by Ctrl-C or SIGTERM through bin/dotplot in
 * a child process (status 0, its temporary folder gone).
 */
class ViewCommandTest {
  static final Path ROOT = Paths.get(System.getProperty("tovrin.root", "."));
  static final Path BUILD = Paths.get(System.getProperty("tovrin.classes", "build/java/classes")).getParent().getParent();
  static final Pattern LINE = Pattern.compile("dotplot: viewing src\\.fa x qry\\.fa at (http://127\\.0\\.0\\.1:(\\d+)/\\?token=([A-Za-z0-9_-]{22}))\n");

  @TempDir Path dir;
  Path src, qry, scratch;

  @BeforeEach
  void setUp() throws IOException {
    src = dir.resolve("src.fa");
    qry = dir.resolve("qry.fa");
    ViewFixture.writeGenomes(src, qry);
    scratch = Files.createDirectories(dir.resolve("scratch"));
  }

  record Run(int status, String out, String err) {}

  /** The command in this JVM (it must end: only refusals are run so). */
  Run inProcess(String... args) {
    ByteArrayOutputStream o = new ByteArrayOutputStream(), e = new ByteArrayOutputStream();
    int status = DotPlot.run(List.of(args), new PrintStream(o, true, StandardCharsets.UTF_8),
        new PrintStream(e, true, StandardCharsets.UTF_8));
    return new Run(status, o.toString(StandardCharsets.UTF_8), e.toString(StandardCharsets.UTF_8));
  }

  @Test
  void theCommandLineIsChecked() throws IOException {
    String s = src.toString(), q = qry.toString();
    record Case(List<String> args, int status, String err) {}
    String see = " (see dotplot --help)\n";
    List<Case> cases = List.of(
        new Case(List.of("--view"), 2, "dotplot: expected source.fa query.fa with --view" + see),
        new Case(List.of("--view", s), 2, "dotplot: expected source.fa query.fa with --view" + see),
        new Case(List.of("--view", s, q, "out.png"), 2,
            "dotplot: --view shows source.fa and query.fa in the browser and takes no picture ('out.png')" + see),
        new Case(List.of("--view", "--tsv", "t.tsv", s, q), 2, "dotplot: option --tsv writes a file beside a picture;"
            + " the viewer exports each view from its page" + see),
        new Case(List.of("--view", "--html", "p.html", s, q), 2, "dotplot: option --html writes a file beside a"
            + " picture; the viewer exports each view from its page" + see),
        new Case(List.of("--port", "8000", s, q, "o.png"), 2, "dotplot: option --port works with --view only" + see),
        new Case(List.of("--no-browser", s, q, "o.png"), 2, "dotplot: option --no-browser works with --view only" + see),
        new Case(List.of("--at", "scale=3", s, q, "o.png"), 2, "dotplot: option --at works with --view only" + see),
        new Case(List.of("--view", "--port", "65536", s, q), 2,
            "dotplot: option --port needs a whole number from 0 to 65535, got '65536'" + see),
        new Case(List.of("--view", "--view=1", s, q), 2, "dotplot: option --view takes no value" + see),
        new Case(List.of("--view", "--tmp", scratch.toString(), "--at", "source=chrC", s, q), 2,
            "dotplot: --at 'source=chrC': source region 'chrC': no record named 'chrC' in " + s + "\n"),
        new Case(List.of("--view", "--tmp", scratch.toString(), "--at", "query=q1:1-4000&scale=2", s, q), 2,
            "dotplot: --at 'query=q1:1-4000&scale=2': query region 'q1:1-4000' is outside q1 (1-3000)\n"),
        new Case(List.of("--view", "--tmp", scratch.toString(), "--at", "scale=x", s, q), 2,
            "dotplot: --at 'scale=x': scale needs a whole number of bases per pixel from 1 to 2147483647, got 'x'\n"),
        new Case(List.of("--view", "--tmp", scratch.toString(), "--at", "zoom=3", s, q), 2,
            "dotplot: --at 'zoom=3': unknown parameter 'zoom'\n"),
        new Case(List.of("--view", "--tmp", scratch.toString(), "--k", "40", s, q), 2,
            "dotplot: option --k needs a whole number from 1 to 32, got '40'" + see),
        new Case(List.of("--view", "--tmp", scratch.toString(), s, dir.resolve("none.fa").toString()), 1,
            "dotplot: cannot read '" + dir.resolve("none.fa") + "': no such file\n"));
    for (Case c : cases) {
      Run r = inProcess(c.args.toArray(new String[0]));
      assertEquals(new Run(c.status, "", c.err), r, c.args.toString());
    }
    assertEquals(List.of(), list(scratch));
  }

  @Test
  void aTakenPortIsRefused() throws IOException {
    try (ServerSocket taken = new ServerSocket(0, 1, java.net.InetAddress.getLoopbackAddress())) {
      int port = taken.getLocalPort();
      Run r = inProcess("--view", "--tmp", scratch.toString(), "--port", Integer.toString(port), src.toString(),
          qry.toString());
      assertEquals(new Run(1, "", "dotplot: cannot listen on 127.0.0.1:" + port + ": address already in use; choose"
          + " another --port, or leave it out for a free one\n"), r);
    }
    assertEquals(List.of(), list(scratch));
  }

  /** bin/dotplot --view in a child process; the line it prints. */
  Process launch(List<String> extra) throws IOException {
    List<String> cmd = new ArrayList<>(List.of(ROOT.resolve("bin/dotplot").toString(), "--view", "--no-browser",
        "--tmp", scratch.toString()));
    cmd.addAll(extra);
    cmd.addAll(List.of(src.toString(), qry.toString()));
    ProcessBuilder pb = new ProcessBuilder(cmd).directory(dir.toFile());
    pb.environment().put("TOVRIN_BUILD", BUILD.toString());
    pb.environment().remove("DISPLAY");
    pb.environment().remove("WAYLAND_DISPLAY");
    return pb.start();
  }

  static String firstLine(Process p) throws IOException {
    BufferedReader r = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8));
    String line = r.readLine();
    return line == null ? "" : line + "\n";
  }

  static HttpResponse<String> get(String address) throws IOException, InterruptedException {
    HttpClient c = HttpClient.newBuilder().version(HttpClient.Version.HTTP_1_1).build();
    return c.send(HttpRequest.newBuilder(URI.create(address)).build(), HttpResponse.BodyHandlers.ofString());
  }

  @Test
  void ctrlCAndSigtermEndItWithStatusZeroAndNoFilesLeft() throws Exception {
    for (String signal : List.of("TERM", "INT")) {
      Process p = launch(List.of("--at", "source=chrA:1-2000&query=q1&scale=2"));
      CompletableFuture<byte[]> err = CompletableFuture.supplyAsync(() -> readAll(p.getErrorStream()));
      String line = firstLine(p);
      Matcher m = LINE.matcher(line);
      assertTrue(m.matches(), line + new String(err.getNow(new byte[0]), StandardCharsets.UTF_8));
      HttpResponse<String> run = get(m.group(1).replace("/?token=", "/api/run?token="));
      assertEquals(200, run.statusCode());
      assertTrue(run.body().endsWith("\"at\":\"source=chrA:1-2000&query=q1&scale=2\"}\n"), run.body());
      assertEquals(200, get(m.group(1).replace("/?token=", "/api/view?source=chrB&query=q2&scale=3&token="))
          .statusCode());
      assertEquals(1, list(scratch).size(), "its temporary folder while it runs");
      new ProcessBuilder("kill", "-" + signal, Long.toString(p.pid())).start().waitFor();
      assertTrue(p.waitFor(60, TimeUnit.SECONDS), signal);
      assertEquals(0, p.exitValue(), signal);
      assertEquals("", new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8), "one line only");
      assertEquals("", new String(err.get(), StandardCharsets.UTF_8));
      assertEquals(List.of(), list(scratch), signal);
    }
  }

  @Test
  void verboseKeepsTheOneLineAloneOnStandardOutput() throws Exception {
    Process p = launch(List.of("--verbose"));
    CompletableFuture<byte[]> err = CompletableFuture.supplyAsync(() -> readAll(p.getErrorStream()));
    String line = firstLine(p);
    Matcher m = LINE.matcher(line);
    assertTrue(m.matches(), line);
    assertEquals(200, get(m.group(1).replace("/?token=", "/api/view?source=chrB&query=q2&scale=3&token="))
        .statusCode());
    new ProcessBuilder("kill", "-TERM", Long.toString(p.pid())).start().waitFor();  // destroy() would close its streams
    assertTrue(p.waitFor(60, TimeUnit.SECONDS));
    assertEquals(0, p.exitValue());
    assertEquals("", new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8));
    String e = new String(err.get(), StandardCharsets.UTF_8);
    assertTrue(e.contains("done.\n"), "the engine's lines go to standard error: " + e);
    assertFalse(e.contains(m.group(3)), "the token is never in a log");
    assertEquals(List.of(), list(scratch));
  }


}
