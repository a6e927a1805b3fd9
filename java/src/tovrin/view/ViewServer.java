package tovrin.view;

import com.sun.net.httpserver.Headers;
import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The viewer's web server: the JDK's own, bound to the loopback address only.
 * A thin skin over Viewer: each request is checked (its Host, its token, its
 * method), parsed, answered from the page's files, from the run, or from a
 * view the engine thread computes (ViewEngine); every failure becomes one
 * status and one line of text in one place, answer(). Requests are handled on
 * a pool of threads, so the page's files and the run are served while a view
 * is being computed. Nothing a request carries names a file.
 *
 * <p>Routes: / (the page), /page/NAME (its files), /api/run, /api/view,
 * /api/cells, /api/png, /tsv; GET and HEAD only.
 */
public final class ViewServer implements AutoCloseable {
  /** Threads answering requests; at most ViewEngine.MAX_WAITING of them wait for the engine. */
  static final int HANDLERS = 32;
  static final Set<String> VIEW = Set.of("source", "query", "scale", "k", "step", "thinned", "token");
  static final Set<String> PNG = Set.of("source", "query", "scale", "k", "step", "thinned", "colour", "token");
  static final Set<String> TSV = Set.of("source-region", "query-region", "scale", "k", "step", "thinned", "token");
  static final String CSP = "default-src 'self'; img-src 'self' data: blob:; style-src 'self' 'unsafe-inline';"
      + " font-src 'self' data:; connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'";

  static {
    // The JDK server's limits, read once when it is first used: a request must
    // arrive whole within 30 s and an answer be taken within 10 minutes, so that
    // no client can hold a connection or a thread for ever.
    setDefault("sun.net.httpserver.maxReqTime", "30");
    setDefault("sun.net.httpserver.maxRspTime", "600");
    setDefault("jdk.httpserver.maxConnections", "256");
  }

  private final HttpServer mServer;
  private final ExecutorService mPool;
  private final Viewer mViewer;
  private final PageFiles mPage;
  private final ViewEngine mEngine;
  private final Token mToken;
  private final int mPort;

  private ViewServer(HttpServer server, ExecutorService pool, Viewer viewer, PageFiles page, Token token) {
    mServer = server;
    mPool = pool;
    mViewer = viewer;
    mPage = page;
    mToken = token;
    mPort = server.getAddress().getPort();
    mEngine = new ViewEngine(viewer);
  }

  /** Starts serving the viewer's views on 127.0.0.1:port (0: a free port). */
  public static ViewServer start(Viewer viewer, PageFiles page, int port) throws IOException {
    // The JDK's server writes a response's headers and body apart: with Nagle's
    // algorithm on, every answer after the first on a kept-alive connection waits
    // for the browser's delayed ACK (about 40 ms). Read once, when the first server
    // is made.
    System.setProperty("sun.net.httpserver.nodelay", "true");
    HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), port), 64);
    Token token = Token.random(server.getAddress().getPort());
    AtomicInteger n = new AtomicInteger();
    ExecutorService pool = Executors.newFixedThreadPool(HANDLERS, r -> {
      Thread t = new Thread(r, "dotplot-http-" + n.incrementAndGet());
      t.setDaemon(true);
      return t;
    });
    server.setExecutor(pool);
    ViewServer s = new ViewServer(server, pool, viewer, page, token);
    server.createContext("/", s::handle);
    server.start();
    // The first view's answers are made while the browser starts and loads the page.
    pool.execute(() -> {
      try {
        s.mEngine.overview().json(viewer);
        s.mEngine.overview().cells();
      } catch (IOException | RuntimeException | OutOfMemoryError ex) {
        // made again, and its failure answered, when the page asks for it
      }
    });
    return s;
  }

  private static void setDefault(String property, String value) {
    if (System.getProperty(property) == null) System.setProperty(property, value);
  }

  public int port() {
    return mPort;
  }

  /** The address that opens the page, with the token. */
  public String address() {
    return "http://127.0.0.1:" + mPort + "/?token=" + mToken.value;
  }

  String token() {
    return mToken.value;
  }

  ViewEngine engine() {
    return mEngine;
  }

  /**
   * Stops serving and computing: the view being computed is abandoned at its
   * next pause. Returns whether the engine thread ended within waitMillis;
   * only then may the Plotter be closed.
   */
  public boolean stop(long waitMillis) {
    mServer.stop(0);
    boolean ended = mEngine.stop(waitMillis);
    mPool.shutdownNow();
    return ended;
  }

  @Override
  public void close() {
    stop(60_000);
  }

  // ---- Requests.

  private void handle(HttpExchange ex) {
    try {
      serve(ex);
    } catch (HttpError e) {
      answer(ex, e.status, e.getMessage());
    } catch (InterruptedException e) {
      answer(ex, 503, "dotplot: the viewer is stopping");
    } catch (IOException e) {
      // the client went away while its answer was written: nothing to tell it
    } catch (OutOfMemoryError e) {
      answer(ex, 500, "dotplot: out of memory; give Java more memory (TOVRIN_JAVA_OPTIONS=-Xmx16g)");
    } catch (RuntimeException | Error e) {
      answer(ex, 500, "dotplot: failed: " + e);
    } finally {
      ex.close();
    }
  }

  private void serve(HttpExchange ex) throws HttpError, IOException, InterruptedException {
    checkHost(ex);
    String method = ex.getRequestMethod();
    if (!method.equals("GET") && !method.equals("HEAD")) {
      ex.getResponseHeaders().set("Allow", "GET, HEAD");
      throw new HttpError(405, "dotplot: the viewer answers GET and HEAD only, not " + QueryString.shown(method));
    }
    QueryString q = QueryString.parse(ex.getRequestURI().getRawQuery());
    if (mToken.inQuery(q)) ex.getResponseHeaders().add("Set-Cookie", mToken.setCookie());
    else if (!mToken.inCookie(ex))
      throw new HttpError(403, "dotplot: this viewer needs its token; open the address the command printed");
    String path = ex.getRequestURI().getRawPath();
    switch (path == null ? "" : path) {
      case "/":
        sendPage(ex, "index.html");
        return;
      case "/api/run":
        q.only(Set.of("token"));
        send(ex, 200, "application/json", mViewer.runJson().getBytes(StandardCharsets.UTF_8));
        return;
      case "/api/view":
        q.only(VIEW);
        send(ex, 200, "application/json", mEngine.get(mViewer.viewKey(q), true).json(mViewer));
        return;
      case "/api/cells":
        q.only(VIEW);
        send(ex, 200, "application/octet-stream", mEngine.get(mViewer.viewKey(q), true).cells());
        return;
      case "/api/png": {
        q.only(PNG);
        boolean enrichment = colouring(q.one("colour"));
        send(ex, 200, "image/png", mEngine.get(mViewer.viewKey(q), false).png(mViewer, enrichment));
        return;
      }
      case "/tsv":
        q.only(TSV);
        sendTsv(ex, mEngine.get(mViewer.tsvKey(q), false));
        return;
      default:
        if (path != null && path.startsWith("/page/")) {
          sendPage(ex, path.substring("/page/".length()));
          return;
        }
        throw new HttpError(404, "dotplot: no such page: " + QueryString.shown(path == null ? "" : path));
    }
  }

  /**
   * The Host header must name this server as the browser reached it: the
   * loopback address or localhost. A page of another site that had its name
   * resolved to 127.0.0.1 (DNS rebinding) sends its own name, and is refused.
   */
  private void checkHost(HttpExchange ex) throws HttpError {
    List<String> hosts = ex.getRequestHeaders().get("Host");
    if (hosts != null && hosts.size() == 1) {
      String h = hosts.get(0).strip().toLowerCase(Locale.ROOT);
      for (String name : new String[] {"127.0.0.1", "localhost"})
        if (h.equals(name) || h.equals(name + ":" + mPort)) return;
    }
    throw new HttpError(403, "dotplot: this viewer answers requests to 127.0.0.1:" + mPort + " or localhost:"
        + mPort + " only");
  }

  private boolean colouring(String v) throws HttpError {
    if (v == null) return mViewer.run.enrichment;
    if (v.equals("counts") || v.equals("enrichment")) return v.equals("enrichment");
    throw HttpError.badRequest("dotplot: colour needs counts or enrichment, got '" + QueryString.shown(v) + "'");
  }

  /** One of the page's files, by a name from their fixed list. */
  private void sendPage(HttpExchange ex, String name) throws HttpError, IOException {
    if (name.equals("index.html") && !mPage.hasPage())
      throw new HttpError(404, "dotplot: the viewer's page is not in this build (run: bash scripts/build.sh build)");
    byte[] b = mPage.get(name);
    if (b == null) throw new HttpError(404, "dotplot: no such page: " + QueryString.shown(name));
    send(ex, 200, PageFiles.type(name), b);
  }

  private void sendTsv(HttpExchange ex, ComputedView v) throws IOException {
    commonHeaders(ex.getResponseHeaders(), "text/tab-separated-values; charset=utf-8");
    if (ex.getRequestMethod().equals("HEAD")) {
      ex.sendResponseHeaders(200, -1);
      return;
    }
    ex.sendResponseHeaders(200, 0);  // chunked: written as it is made
    try (OutputStream out = ex.getResponseBody()) {
      v.tsv(out);
    }
  }

  private static void send(HttpExchange ex, int status, String type, byte[] body) throws IOException {
    commonHeaders(ex.getResponseHeaders(), type);
    boolean head = ex.getRequestMethod().equals("HEAD");
    if (head) ex.getResponseHeaders().set("Content-Length", Integer.toString(body.length));
    ex.sendResponseHeaders(status, head ? -1 : body.length);
    if (!head) {
      try (OutputStream out = ex.getResponseBody()) {
        out.write(body);
      }
    }
  }

  private static void commonHeaders(Headers h, String type) {
    h.set("Content-Type", type);
    h.set("Cache-Control", "no-store");
    h.set("X-Content-Type-Options", "nosniff");
    h.set("Referrer-Policy", "no-referrer");
    h.set("Content-Security-Policy", CSP);
  }

  /** The one answer of every failure: its status and one line of text. */
  private static void answer(HttpExchange ex, int status, String message) {
    try {
      send(ex, status, "text/plain; charset=utf-8", (oneLine(message) + "\n").getBytes(StandardCharsets.UTF_8));
    } catch (IOException | RuntimeException e) {
      // headers already sent, or the client went away: the connection is closed
    }
  }

  /** A message as one line: control characters as '?', at most 1,000 characters. */
  static String oneLine(String s) {
    if (s == null || s.isBlank()) s = "dotplot: failed";
    StringBuilder b = new StringBuilder(Math.min(s.length(), 1000));
    for (int i = 0; i < s.length() && i < 1000; ++i) b.append(Character.isISOControl(s.charAt(i)) ? '?' : s.charAt(i));
    return b.toString();
  }
}
