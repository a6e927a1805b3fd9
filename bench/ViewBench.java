import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.net.URI;
import java.net.URLEncoder;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.Random;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The viewer's server side, timed as the page uses it: bin/dotplot --view
 * --no-browser runs as a child process, and each view is asked for as the page
 * asks, /api/view and then /api/cells with the same regions and scale; a
 * view's time is from the first request to the end of the second answer.
 *
 * <pre>
 * java ViewBench zooms N MAXWIDTH SEED source.fa query.fa
 *     N views of a 1,200 x 900 pixel window, the source side's width log-uniform
 *     from 1,200 bases to MAXWIDTH (0: the whole source axis), the query side 3/4
 *     of it, centres uniform, scale = ceil(width / 1200); median and p90.
 * java ViewBench kinds ROUNDS source.fa query.fa
 *     the first view (from the command's start), then at widths of 12 kb to 9.6 Mbp
 *     (those with room for a window and a half on both axes), ROUNDS each of: a zoom
 *     (new source regions: indexed anew), a pan along the query axis by half a
 *     window (same source regions: its index is kept), the same view again
 *     (cached), and a pan along the source axis by half a window (new source
 *     regions, same query); times and the viewer's CPU per view.
 * java ViewBench memory N SEED source.fa query.fa
 *     N random views; after the 10th and the Nth a full GC (jcmd GC.run), then the
 *     process's RSS and its anonymous memory outside the Java heap (native), and
 *     the JVM's own committed memory by kind when it tracks it
 *     (TOVRIN_JAVA_OPTIONS="-Xms1g -Xmx1g -XX:+AlwaysPreTouch -XX:NativeMemoryTracking=summary").
 * </pre>
 * The launcher is DOTPLOT (default bin/dotplot); TOVRIN_JAVA_OPTIONS reaches it.
 */
public final class ViewBench {
  static final int WIDTH = 1200, HEIGHT = 900;

  record Rec(String name, long length) {}

  final Process proc;
  final Path errors;
  final String base, token;
  final HttpClient client = HttpClient.newBuilder().version(HttpClient.Version.HTTP_1_1).build();
  final List<Rec> src, qry;
  final long srcTotal, qryTotal;
  final double startSeconds;

  ViewBench(String source, String query) throws Exception {
    String dotplot = System.getenv().getOrDefault("DOTPLOT", "bin/dotplot");
    long t0 = System.nanoTime();
    errors = Files.createTempFile("viewbench-", ".err");
    errors.toFile().deleteOnExit();
    proc = new ProcessBuilder(dotplot, "--view", "--no-browser", source, query)
        .redirectError(errors.toFile()).start();
    String line = new BufferedReader(new InputStreamReader(proc.getInputStream(), StandardCharsets.UTF_8)).readLine();
    Matcher m = Pattern.compile("at (http://127\\.0\\.0\\.1:\\d+)/\\?token=(\\S+)").matcher(line == null ? "" : line);
    if (!m.find()) throw new IOException("no address from the viewer: " + line + " " + Files.readString(errors));
    base = m.group(1);
    token = m.group(2);
    String run = new String(get("/api/run").body(), StandardCharsets.UTF_8);
    src = records(run.substring(run.indexOf("\"source\""), run.indexOf("\"query\"")));
    qry = records(run.substring(run.indexOf("\"query\""), run.indexOf("\"k\"")));
    srcTotal = src.stream().mapToLong(Rec::length).sum();
    qryTotal = qry.stream().mapToLong(Rec::length).sum();
    view(List.of(), List.of(), 0);  // the first view: the overview
    startSeconds = (System.nanoTime() - t0) / 1e9;
  }

  static List<Rec> records(String json) {
    List<Rec> out = new ArrayList<>();
    Matcher m = Pattern.compile("\\{\"name\":\"([^\"]*)\",\"length\":(\\d+)\\}").matcher(json);
    while (m.find()) out.add(new Rec(m.group(1), Long.parseLong(m.group(2))));
    return out;
  }

  HttpResponse<byte[]> get(String path) throws IOException, InterruptedException {
    String sep = path.contains("?") ? "&" : "?";
    HttpResponse<byte[]> r = client.send(HttpRequest.newBuilder(URI.create(base + path + sep + "token=" + token)).build(),
        HttpResponse.BodyHandlers.ofByteArray());
    if (r.statusCode() != 200)
      throw new IOException(path + ": " + r.statusCode() + " " + new String(r.body(), StandardCharsets.UTF_8));
    return r;
  }

  /** The regions covering [from, to) of an axis of records laid end to end. */
  static List<String> regions(List<Rec> recs, long from, long to) {
    List<String> out = new ArrayList<>();
    long at = 0;
    for (Rec r : recs) {
      long a = Math.max(from, at), b = Math.min(to, at + r.length);
      if (a < b) out.add(r.name + ":" + (a - at + 1) + "-" + (b - at));
      at += r.length;
    }
    return out;
  }

  /** CPU seconds the viewer's process has used (all its threads), from /proc. */
  double cpu() {
    try {
      String stat = Files.readString(Paths.get("/proc/" + proc.pid() + "/stat"));
      String[] f = stat.substring(stat.lastIndexOf(')') + 2).split(" ");
      return (Long.parseLong(f[11]) + Long.parseLong(f[12])) / 100.0;  // utime + stime, in ticks of 1/100 s
    } catch (IOException | RuntimeException ex) {
      return 0;
    }
  }

  /** Asks for a view as the page does; its time in seconds. */
  double view(List<String> s, List<String> q, int scale) throws Exception {
    StringBuilder p = new StringBuilder();
    for (String r : s) p.append("&source=").append(URLEncoder.encode(r, StandardCharsets.UTF_8));
    for (String r : q) p.append("&query=").append(URLEncoder.encode(r, StandardCharsets.UTF_8));
    if (scale > 0) p.append("&scale=").append(scale);
    String params = p.length() == 0 ? "" : "?" + p.substring(1);
    long t0 = System.nanoTime();
    get("/api/view" + params);
    get("/api/cells" + params);
    return (System.nanoTime() - t0) / 1e9;
  }

  /** A view of the window: source [s0, s0 + w), query about [q0, q0 + 3w/4). */
  double window(long s0, long w, long q0) throws Exception {
    long h = Math.min(qryTotal, w * HEIGHT / WIDTH);
    q0 = Math.max(0, Math.min(qryTotal - h, q0));
    int scale = (int) Math.max(1, Math.max((w + WIDTH - 1) / WIDTH, (h + HEIGHT - 1) / HEIGHT));
    return view(regions(src, s0, s0 + w), regions(qry, q0, q0 + h), scale);
  }

  double random(Random rnd, long maxWidth) throws Exception {
    long most = maxWidth > 0 ? Math.min(maxWidth, srcTotal) : srcTotal;
    long w = Math.round(Math.exp(Math.log(WIDTH) + rnd.nextDouble() * (Math.log(most) - Math.log(WIDTH))));
    long h = Math.min(qryTotal, w * HEIGHT / WIDTH);
    long s0 = (long) (rnd.nextDouble() * (srcTotal - w + 1));
    long q0 = (long) (rnd.nextDouble() * (qryTotal - h + 1));
    return window(s0, w, q0);
  }

  void stop() throws Exception {
    proc.destroy();
    proc.waitFor(60, TimeUnit.SECONDS);
  }

  static String summary(double[] t) {
    double[] s = t.clone();
    Arrays.sort(s);
    return String.format(Locale.ROOT, "median %.3f s, p90 %.3f s, min %.3f s, max %.3f s (%d views)",
        s[(s.length - 1) / 2], s[(int) Math.ceil(0.9 * s.length) - 1], s[0], s[s.length - 1], s.length);
  }

  /** RSS and anonymous memory outside the Java heap, in MB, after a full GC. */
  String memory() throws Exception {
    long pid = proc.pid();  // the launcher execs java: the child is the JVM
    new ProcessBuilder("jcmd", Long.toString(pid), "GC.run").redirectOutput(ProcessBuilder.Redirect.DISCARD).start()
        .waitFor();
    Thread.sleep(200);
    String info = new String(new ProcessBuilder("jcmd", Long.toString(pid), "GC.heap_info").start().getInputStream()
        .readAllBytes(), StandardCharsets.UTF_8);
    List<long[]> heap = new ArrayList<>();
    Matcher m = Pattern.compile("\\[0x([0-9a-f]+), 0x[0-9a-f]+, 0x([0-9a-f]+)\\)").matcher(info);
    while (m.find()) heap.add(new long[] {Long.parseUnsignedLong(m.group(1), 16), Long.parseUnsignedLong(m.group(2), 16)});
    long rss = 0, nativeAnon = 0;
    long[] range = null;
    for (String l : Files.readAllLines(Paths.get("/proc/" + pid + "/smaps"))) {
      Matcher r = Pattern.compile("^([0-9a-f]+)-([0-9a-f]+) ").matcher(l);
      if (r.find()) {
        range = new long[] {Long.parseUnsignedLong(r.group(1), 16), Long.parseUnsignedLong(r.group(2), 16)};
        continue;
      }
      if (l.startsWith("Rss:")) rss += kb(l);
      if (l.startsWith("Anonymous:") && range != null) {
        boolean inHeap = false;
        for (long[] h : heap) inHeap |= range[0] < h[1] && range[1] > h[0];
        if (!inHeap) nativeAnon += kb(l);
      }
    }
    long[] malloc = mallocInUse(pid);
    return String.format(Locale.ROOT, "RSS %.1f MB, native heap (malloc in use) %.1f MB of %.1f MB malloc holds,"
        + " anonymous memory outside the Java heap %.1f MB", rss / 1024.0, malloc[1] / 1048576.0, malloc[0] / 1048576.0,
        nativeAnon / 1024.0) + jvmMemory(pid);
  }

  /**
   * What the JVM itself has committed, by kind, when it tracks its native memory
   * (TOVRIN_JAVA_OPTIONS=-XX:NativeMemoryTracking=summary); else nothing.
   */
  static String jvmMemory(long pid) throws Exception {
    String nmt = new String(new ProcessBuilder("jcmd", Long.toString(pid), "VM.native_memory", "summary", "scale=KB")
        .redirectErrorStream(true).start().getInputStream().readAllBytes(), StandardCharsets.UTF_8);
    StringBuilder out = new StringBuilder();
    Matcher m = Pattern.compile("(?m)^(?:-\\s+)?([A-Z][A-Za-z ]*?)\\s*\\(reserved=\\d+KB, committed=(\\d+)KB\\)").matcher(nmt);
    while (m.find()) {
      long kb = Long.parseLong(m.group(2));
      if (kb >= 1024) out.append(String.format(Locale.ROOT, "%s %s %.1f MB", out.length() == 0 ? "" : ",", m.group(1), kb / 1024.0));
    }
    return out.length() == 0 ? "" : "\n  the JVM's committed memory:" + out;
  }

  /**
   * Bytes the C library's malloc holds from the system and has in use in the
   * process (the native heap): its own report (malloc_stats, to the process's
   * standard error), asked for through gdb; -1 without gdb.
   */
  long[] mallocInUse(long pid) throws Exception {
    long before = Files.size(errors);
    Process g = new ProcessBuilder("gdb", "-batch", "-nx", "-p", Long.toString(pid), "-ex",
        "handle SIGSEGV nostop noprint pass", "-ex", "call (void) malloc_stats()")
        .redirectOutput(ProcessBuilder.Redirect.DISCARD).redirectError(ProcessBuilder.Redirect.DISCARD).start();
    if (!g.waitFor(120, TimeUnit.SECONDS)) g.destroyForcibly();
    String text = Files.readString(errors).substring((int) before);
    Matcher m = Pattern.compile("Total \\(incl\\. mmap\\):\\s*system bytes\\s*=\\s*(\\d+)\\s*in use bytes\\s*=\\s*(\\d+)")
        .matcher(text);
    return m.find() ? new long[] {Long.parseLong(m.group(1)), Long.parseLong(m.group(2))} : new long[] {-1, -1};
  }

  static long kb(String smapsLine) {
    String[] w = smapsLine.trim().split("\\s+");
    return Long.parseLong(w[1]);
  }

  public static void main(String[] a) throws Exception {
    String mode = a[0];
    switch (mode) {
      case "zooms": {
        int n = Integer.parseInt(a[1]);
        long maxWidth = Long.parseLong(a[2]);
        Random rnd = new Random(Long.parseLong(a[3]));
        ViewBench b = new ViewBench(a[4], a[5]);
        System.out.printf(Locale.ROOT, "first view (command start to overview answered): %.3f s%n", b.startSeconds);
        double[] t = new double[n];
        double c0 = b.cpu();
        for (int i = 0; i < n; ++i) t[i] = b.random(rnd, maxWidth);
        System.out.println("views: " + summary(t));
        System.out.printf(Locale.ROOT, "CPU of the viewer's process per view: %.3f s (mean)%n", (b.cpu() - c0) / n);
        b.stop();
        break;
      }
      case "kinds": {
        int rounds = Integer.parseInt(a[1]);
        ViewBench b = new ViewBench(a[2], a[3]);
        System.out.printf(Locale.ROOT, "first view (command start to overview answered): %.3f s%n", b.startSeconds);
        Random rnd = new Random(7);
        for (long w : new long[] {12_000, 120_000, 1_200_000, 9_600_000}) {
          long h = w * HEIGHT / WIDTH;
          if (3 * w / 2 > b.srcTotal || 3 * h / 2 > b.qryTotal) continue;  // room for a window and half of one
          double[] pan = new double[rounds], zoom = new double[rounds], again = new double[rounds];
          double[] side = new double[rounds];
          double[] cpu = new double[4];
          for (int i = 0; i < rounds; ++i) {
            long s0 = (long) (rnd.nextDouble() * (b.srcTotal - 3 * w / 2));
            long q0 = (long) (rnd.nextDouble() * (b.qryTotal - 3 * h / 2));
            double c = b.cpu();
            zoom[i] = b.window(s0, w, q0);                   // new source regions
            cpu[0] += b.cpu() - c;
            c = b.cpu();
            pan[i] = b.window(s0, w, q0 + h / 2);            // the same source, the query moved by half a window
            cpu[1] += b.cpu() - c;
            c = b.cpu();
            again[i] = b.window(s0, w, q0 + h / 2);          // the same view
            cpu[2] += b.cpu() - c;
            c = b.cpu();
            side[i] = b.window(s0 + w / 2, w, q0 + h / 2);   // the same query, the source moved by half a window
            cpu[3] += b.cpu() - c;
          }
          System.out.printf(Locale.ROOT,
              "width %,d bases: zoom %s%n  pan along the query %s%n  same view %s%n  pan along the source %s%n"
                  + "  CPU of the viewer's process per view (mean): zoom %.3f s, pan along the query %.3f s,"
                  + " same view %.3f s, pan along the source %.3f s%n",
              w, summary(zoom), summary(pan), summary(again), summary(side), cpu[0] / rounds, cpu[1] / rounds,
              cpu[2] / rounds, cpu[3] / rounds);
        }
        b.stop();
        break;
      }
      case "memory": {
        int n = Integer.parseInt(a[1]);
        Random rnd = new Random(Long.parseLong(a[2]));
        ViewBench b = new ViewBench(a[3], a[4]);
        for (int i = 0; i < 10; ++i) b.random(rnd, 0);
        System.out.println("after 10 views: " + b.memory());
        for (int i = 10; i < n; ++i) b.random(rnd, 0);
        System.out.println("after " + n + " views: " + b.memory());
        b.stop();
        break;
      }
      default:
        throw new IllegalArgumentException("mode: zooms, kinds or memory");
    }
  }
}
