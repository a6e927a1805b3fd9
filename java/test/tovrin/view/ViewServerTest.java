package tovrin.view;

import static org.junit.jupiter.api.Assertions.*;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import tovrin.plot.Plot;
import tovrin.plot.PlotGrid;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;

/**
 * The viewer's server on a real port, through a real HTTP client (and raw
 * sockets where a client would fix the request up): who is let in, what is
 * refused and with which line, and that its data are the command's: /tsv the
 * bytes of --tsv, /api/cells the drawn grid, for the whole pair, regions and
 * one base per pixel, with and without --layout.
 */
class ViewServerTest {
  @TempDir static Path dir;
  static ViewFixture plain, laidOut;

  @BeforeAll
  static void serve() throws Exception {
    plain = new ViewFixture(java.nio.file.Files.createDirectories(dir.resolve("plain")));
    laidOut = new ViewFixture(java.nio.file.Files.createDirectories(dir.resolve("layout")), "--layout");
  }

  @AfterAll
  static void stop() {
    if (plain != null) plain.close();
    if (laidOut != null) laidOut.close();
  }

  String request(String target, String... headerLines) {
    StringBuilder b = new StringBuilder("GET " + target + " HTTP/1.1\r\n");
    for (String h : headerLines) b.append(h).append("\r\n");
    return b.append("Connection: close\r\n\r\n").toString();
  }

  @Test
  void onlyRequestsWithTheTokenToThisServerAreAnswered() throws Exception {
    int port = plain.port();
    String t = plain.token, host = "Host: 127.0.0.1:" + port;
    record Case(String request, int status) {}
    List<Case> cases = List.of(
        new Case(request("/api/run", host), 403),
        new Case(request("/api/run?token=" + t + "x", host), 403),
        new Case(request("/api/run?token=", host), 403),
        new Case(request("/api/run", host, "Cookie: tovrin-" + port + "=" + t.substring(1)), 403),
        new Case(request("/api/run", host, "Cookie: other=" + t), 403),
        new Case(request("/api/run", host, "Cookie: tovrin=" + t), 403),
        new Case(request("/api/run", host, "Cookie: tovrin-" + (port + 1) + "=" + t), 403),
        new Case(request("/api/run?token=" + t, "Host: evil.example:" + port), 403),
        new Case(request("/api/run?token=" + t, "Host: evil.example"), 403),
        new Case(request("/api/run?token=" + t, "Host: 127.0.0.1:" + (port + 1)), 403),
        new Case(request("/api/run?token=" + t, "Host: 127.0.0.1.evil.example:" + port), 403),
        new Case(request("/api/run?token=" + t, host, host), 403),
        new Case("GET /api/run?token=" + t + " HTTP/1.0\r\n\r\n", 403),
        new Case(request("/api/run?token=" + t, host), 200),
        new Case(request("/api/run?token=" + t, "Host: localhost:" + port), 200),
        new Case(request("/api/run?token=" + t, "Host: LOCALHOST:" + port), 200),
        new Case(request("/api/run?token=" + t, "Host: 127.0.0.1"), 200),
        new Case(request("/api/run", host, "Cookie: a=b; tovrin-" + port + "=" + t), 200),
        new Case(request("/page/style.css", host, "Cookie: tovrin-" + port + "=" + t), 200));
    for (Case c : cases) {
      String answer = plain.raw(c.request);
      assertEquals(c.status, ViewFixture.status(answer), c.request);
      if (c.status == 403) {
        String body = answer.substring(answer.indexOf("\r\n\r\n") + 4);
        assertTrue(body.startsWith("dotplot: this viewer ") && body.endsWith("\n")
            && body.indexOf('\n') == body.length() - 1, body);
      }
    }
  }

  @Test
  void theTokenInTheAddressSetsTheCookie() throws Exception {
    ViewFixture.Answer first = plain.get("/");
    assertEquals(200, first.status());
    assertEquals(List.of("tovrin-" + plain.port() + "=" + plain.token + "; HttpOnly; SameSite=Strict; Path=/"),
        first.headers().get("set-cookie"));
    assertEquals(ViewFixture.INDEX, first.text());
    assertEquals(List.of("text/html; charset=utf-8"), first.headers().get("content-type"));
    assertEquals(List.of("no-store"), first.headers().get("cache-control"));
    assertTrue(first.headers().get("content-security-policy").get(0).startsWith("default-src 'self'"));
    ViewFixture.Answer later = plain.send("/page/viewer.js", Map.of("Cookie", "tovrin-" + plain.port() + "=" + plain.token));
    assertEquals(200, later.status());
    assertEquals(List.of("text/javascript; charset=utf-8"), later.headers().get("content-type"));
    assertNull(later.headers().get("set-cookie"));
  }

  @Test
  void nothingButThePagesOwnFilesIsServed() throws Exception {
    String cookie = "Cookie: tovrin-" + plain.port() + "=" + plain.token, host = "Host: 127.0.0.1:" + plain.port();
    for (String path : List.of("/nope", "/page/", "/page/nope.js", "/page/FILES", "/page/../page/index.html",
        "/page/../../../../etc/passwd", "/page/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "/page/..%2f..%2f..%2fetc%2fpasswd",
        "/page/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd", "/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/page//etc/passwd",
        "/page/viewer.js%00", "/page/./viewer.js", "/page/VIEWER.JS", "/api/run/", "/API/run", "/index.html",
        "/page/index.html/..")) {
      String answer = plain.raw(request(path, host, cookie));
      assertEquals(404, ViewFixture.status(answer), path);
      assertFalse(answer.contains("root:"), path);
    }
    String answer = plain.raw(request("/page/viewer.js", host, cookie));
    assertEquals(200, ViewFixture.status(answer));
  }

  @Test
  void onlyGetAndHeadAreAnswered() throws Exception {
    String host = "Host: 127.0.0.1:" + plain.port(), cookie = "Cookie: tovrin-" + plain.port() + "=" + plain.token;
    String post = plain.raw("POST /api/run HTTP/1.1\r\n" + host + "\r\n" + cookie
        + "\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc");
    assertEquals(405, ViewFixture.status(post));
    assertTrue(post.contains("\r\nAllow: GET, HEAD\r\n"), post);
    assertTrue(post.endsWith("\r\n\r\ndotplot: the viewer answers GET and HEAD only, not POST\n"), post);
    String head = plain.raw("HEAD /api/run HTTP/1.1\r\n" + host + "\r\n" + cookie + "\r\nConnection: close\r\n\r\n");
    assertEquals(200, ViewFixture.status(head));
    assertTrue(head.endsWith("\r\n\r\n"), "no body: " + head);
    int length = plain.get("/api/run").body().length;
    assertTrue(head.contains("Content-length: " + length + "\r\n"), head);
  }

  @Test
  void badRequestsAreRefusedWithTheCommandsLine() throws Exception {
    String q = plain.query.toString();
    record Case(String path, String line) {}
    String runsAt = "dotplot: this viewer runs at k=32, step 10";
    String scale = "dotplot: scale needs a whole number of bases per pixel from 1 to 2147483647, got '";
    List<Case> cases = List.of(
        new Case("/api/view?source=chrA:abc", "dotplot: source region 'chrA:abc': no record named 'chrA:abc' in "
            + plain.source),
        new Case("/api/view?query=q9", "dotplot: query region 'q9': no record named 'q9' in " + q),
        new Case("/api/view?source=chrA:1-9001", "dotplot: source region 'chrA:1-9001' is outside chrA (1-9000)"),
        new Case("/api/cells?query=q2:0-10", "dotplot: query region 'q2:0-10' is outside q2 (1-2000)"),
        new Case("/tsv?query-region=q2:500-100", "dotplot: query region 'q2:500-100' is outside q2 (1-2000)"),
        new Case("/api/view?source=chrA:1-100&source=chrA:50-200",
            "dotplot: source regions 'chrA:1-100' and 'chrA:50-200' overlap; each stretch may be plotted once"),
        new Case("/api/view?k=20", runsAt),
        new Case("/api/cells?step=5", runsAt),
        new Case("/tsv?thinned=true", runsAt),
        new Case("/api/view?thinned=maybe", "dotplot: parameter 'thinned' needs true or false, got 'maybe'"),
        new Case("/api/view?scale=0", scale + "0'"),
        new Case("/api/view?scale=-3", scale + "-3'"),
        new Case("/api/view?scale=1.5", scale + "1.5'"),
        new Case("/api/view?scale=99999999999", scale + "99999999999'"),
        new Case("/api/view?scale=1&scale=2", "dotplot: parameter 'scale' is given more than once"),
        new Case("/api/view?scale=1", "dotplot: --scale 1 makes a plot of 13000 x 9000 pixels, more than the "
            + PlotGrid.MAX_CELLS + " a plot may have; --scale 2 is the smallest that fits"),
        new Case("/api/view?sourc=chrA", "dotplot: unknown parameter 'sourc'"),
        new Case("/tsv?source=chrA", "dotplot: unknown parameter 'source'"),
        new Case("/api/view?source-region=chrA", "dotplot: unknown parameter 'source-region'"),
        new Case("/api/run?scale=3", "dotplot: unknown parameter 'scale'"),
        new Case("/api/png?colour=blue", "dotplot: colour needs counts or enrichment, got 'blue'"),
        new Case("/api/view?source=chr%C3", "dotplot: the request's query is not UTF-8 text"),
        new Case("/api/view?source=a%0Ab", "dotplot: source region 'a?b': no record named 'a?b' in " + plain.source));
    for (Case c : cases) {
      ViewFixture.Answer a = plain.get(c.path);
      assertEquals(400, a.status(), c.path + ": " + a.text());
      assertEquals(c.line + "\n", a.text(), c.path);
      assertEquals(List.of("text/plain; charset=utf-8"), a.headers().get("content-type"));
    }
    // An escape no client would send: no answer but 400 (from the JDK's server or from ours).
    for (String bad : List.of("/api/view?source=chr%zz", "/api/view?source=chr%4", "/api/view?source=%"))
      assertEquals(400, ViewFixture.status(plain.raw(request(bad + "&token=" + plain.token,
          "Host: 127.0.0.1:" + plain.port()))), bad);
  }

  @Test
  void theRunAndItsViews() throws Exception {
    String run = plain.get("/api/run").text();
    assertTrue(run.startsWith("{\"source\":{\"file\":\"src.fa\",\"records\":[{\"name\":\"chrA\",\"length\":9000},"
        + "{\"name\":\"chrB\",\"length\":4000}]},\n\"query\":{\"file\":\"qry.fa\",\"records\":[{\"name\":\"q1\","
        + "\"length\":3000},{\"name\":\"q2\",\"length\":2000},{\"name\":\"q3\",\"length\":4000}]},\n\"k\":32,"
        + "\"step\":10,\"thinned\":false,\"layout\":false,\"colouring\":\"counts\",\"maxCells\":67108864,\n"
        + "\"overview\":{\"source\":[\"chrA\",\"chrB\"],\"query\":[\"q1\",\"q2\",\"q3\"],\"scale\":"
        + plain.overview.scale() + "},\n\"turned\":[],\n"), run);
    String laid = laidOut.get("/api/run").text();
    assertTrue(laid.contains("\"layout\":true,"), laid);
    assertTrue(laid.contains("\"turned\":[\"q2\"],"), laid);
    assertTrue(laid.contains("\"options\":[\"--layout\"],"), laid);

    // The overview's own lists are the run's axes: the same view as none.
    String whole = plain.get("/api/view").text();
    assertEquals(whole, plain.get("/api/view?source=chrA&source=chrB&query=q1&query=q2&query=q3").text());
    assertTrue(whole.startsWith("{\"view\":{\"source\":[],\"query\":[],\"scale\":" + plain.overview.scale()
        + ",\"columns\":" + plain.overview.grid.width + ",\"rows\":" + plain.overview.grid.height + "},\n\"width\":"),
        whole);
    assertTrue(whole.contains("\"matrix\":{"), whole);
    // Any other list is drawn as regions are, and normalised.
    String view = plain.get("/api/view?source=chrA:1,001-3,000&query=q1&scale=5").text();
    assertTrue(view.startsWith("{\"view\":{\"source\":[\"chrA:1001-3000\"],\"query\":[\"q1:1-3000\"],\"scale\":5,"
        + "\"columns\":400,\"rows\":600},\n\"width\":"), view);
  }

  /** The same regions and scale: the command's TSV, and (on the page's side) the drawn grid. */
  record View(String source, String query, int scale) {
    List<String> sources() {
      return source.isEmpty() ? List.of() : List.of(source.split(" "));
    }

    List<String> queries() {
      return query.isEmpty() ? List.of() : List.of(query.split(" "));
    }

    String params(String src, String qry) {
      StringBuilder b = new StringBuilder();
      for (String s : sources()) b.append('&').append(src).append('=').append(s);
      for (String s : queries()) b.append('&').append(qry).append('=').append(s);
      if (scale > 0) b.append("&scale=").append(scale);
      return b.length() == 0 ? "" : "?" + b.substring(1);
    }

    String[] commandArgs() {
      List<String> a = new java.util.ArrayList<>();
      for (String s : sources()) a.addAll(List.of("--source-region", s));
      for (String s : queries()) a.addAll(List.of("--query-region", s));
      if (scale > 0) a.addAll(List.of("--scale", Integer.toString(scale)));
      return a.toArray(new String[0]);
    }
  }

  static final List<View> VIEWS = List.of(
      new View("", "", 0),                                        // the whole pair
      new View("", "", 13),                                       // the whole pair at another scale
      new View("chrB chrA:2001-8000", "q3:101-3900 q1", 9),      // regions, in the order given
      new View("chrA:1001-1400", "q1:401-900", 1),               // one base per pixel
      new View("chrB:1001-2500", "q2", 1),                        // a reversed record, one base per pixel
      new View("chrA:5990-6010", "q3", 0));                       // a tiny stretch at the default scale

  @Test
  void theTsvIsTheCommands() throws Exception {
    for (ViewFixture f : List.of(plain, laidOut))
      for (View v : VIEWS) {
        ViewFixture.Answer a = f.get("/tsv" + v.params("source-region", "query-region"));
        assertEquals(200, a.status(), v + ": " + a.text());
        assertEquals(List.of("text/tab-separated-values; charset=utf-8"), a.headers().get("content-type"));
        assertArrayEquals(f.commandTsv(v.commandArgs()), a.body(), v + " " + f.options);
      }
  }

  @Test
  void theCellsAreTheDrawnGrid() throws Exception {
    for (ViewFixture f : List.of(plain, laidOut)) {
      PlotSettings s = new PlotSettings();
      try (Plotter p = Plotter.open(f.source.toString(), f.query.toString(), s)) {
        for (View v : VIEWS) {
          ViewFixture.Answer a = f.get("/api/cells" + v.params("source", "query"));
          assertEquals(200, a.status(), v + ": " + a.text());
          // The command's plot of the same regions: with --layout, the single
          // records and regions here lie as the overview laid them out.
          Plot expected = p.plot(v.sources(), v.queries(), v.scale(), f.options.contains("--layout"));
          PlotGrid d = expected.drawn();
          ViewFixture.Grid got = ViewFixture.decodeCells(a.body());
          assertEquals(d.width, got.columns(), v.toString());
          assertEquals(d.height, got.rows(), v.toString());
          assertArrayEquals(d.forward, got.forward(), v + " forward " + f.options);
          assertArrayEquals(d.reverse, got.reverse(), v + " reverse " + f.options);
        }
      }
    }
  }

  @Test
  void aTurnedRecordKeepsItsTurningInEveryView() throws Exception {
    // q2 is chrB reversed: --layout turns it, so that its drawn hits run forward.
    for (String view : List.of("?source=chrB&query=q2&scale=5", "?source=chrB:1-2000&query=q2:1-1500&scale=3")) {
      long[] turned = totals(ViewFixture.decodeCells(laidOut.get("/api/cells" + view).body()));
      long[] asIs = totals(ViewFixture.decodeCells(plain.get("/api/cells" + view).body()));
      assertTrue(asIs[1] > 0 && asIs[0] == 0, view);
      assertArrayEquals(new long[] {asIs[1], asIs[0]}, turned, view);
    }
    // A lone region has no band name: its axis title carries the mark of a turned record.
    for (String[] c : new String[][] {{"?source=chrB&query=q2&scale=5", "q2:1-2000"},
             {"?source=chrB:1-2000&query=q2:1-1500&scale=3", "q2:1-1500"}}) {
      assertTrue(laidOut.get("/api/view" + c[0]).text().contains(", " + c[1] + " (-)\""), c[0]);
      assertTrue(plain.get("/api/view" + c[0]).text().contains(", " + c[1] + "\""), c[0]);
    }
    for (String view : List.of("", "?source=chrB&query=q2:1-1500&query=q1&scale=4")) {
      String json = laidOut.get("/api/view" + view).text();
      assertTrue(json.contains("\"label\":\"q2" + (view.contains("q2:") ? ":1-1500" : "") + " (-)\""), json);
      assertFalse(plain.get("/api/view" + view).text().contains(" (-)"), view);
    }
  }

  static long[] totals(ViewFixture.Grid g) {
    long f = 0, r = 0;
    for (int i = 0; i < g.forward().length; ++i) {
      f += g.forward()[i];
      r += g.reverse()[i];
    }
    return new long[] {f, r};
  }

  @Test
  void pngIsTheCommandsPicture() throws Exception {
    ViewFixture.Answer a = plain.get("/api/png?source=chrA:1001-1400&query=q1:401-900&scale=1");
    assertEquals(200, a.status(), a.text());
    assertEquals(List.of("image/png"), a.headers().get("content-type"));
    plain.commandTsv("--source-region", "chrA:1001-1400", "--query-region", "q1:401-900", "--scale", "1");
    assertArrayEquals(java.nio.file.Files.readAllBytes(plain.dir.resolve("cmd.png")), a.body());
  }

  @Test
  void garbageNeverStopsTheServer() throws Exception {
    String host = "Host: 127.0.0.1:" + plain.port();
    for (String junk : List.of("\0\1\2\3\r\n\r\n", "GET\r\n\r\n", "GET / HTTP/9.9\r\n\r\n", "GET /a b c HTTP/1.1\r\n\r\n",
        "GET http://evil.example/api/run HTTP/1.1\r\nHost: evil.example\r\n\r\n",
        "GET /api/run HTTP/1.1\r\n" + host + "\r\nX: " + "y".repeat(500_000) + "\r\n\r\n",
        "GET /api/run?" + "source=chrA&".repeat(100_000) + " HTTP/1.1\r\n" + host + "\r\n\r\n")) {
      try {
        String answer = plain.raw(junk);
        if (!answer.isEmpty()) assertNotEquals(200, ViewFixture.status(answer), junk.substring(0, Math.min(20, junk.length())));
      } catch (IOException ex) {
        // the server may drop such a connection
      }
    }
    // A connection that never finishes its request holds no one up.
    try (java.net.Socket idle = new java.net.Socket("127.0.0.1", plain.port())) {
      idle.getOutputStream().write("GET /api/run HTTP/1.1\r\nHo".getBytes(StandardCharsets.US_ASCII));
      assertEquals(200, plain.get("/api/run").status());
      assertEquals(200, plain.get("/api/view?source=chrA:1-500&query=q1:1-500&scale=1").status());
    }
  }
}
