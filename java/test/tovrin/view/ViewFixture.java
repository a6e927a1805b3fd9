package tovrin.view;

import static org.junit.jupiter.api.Assertions.*;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.net.Socket;
import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import tovrin.cli.DotPlot;
import tovrin.cli.ViewCommand;
import tovrin.input.TempDir;
import tovrin.plot.Plot;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.testkit.Fasta;

/**
 * A viewer served on a real port of 127.0.0.1 for tests: two small genomes with
 * hits forward, reversed and across records, a page of three small files, and
 * a real HTTP client. The source has chrA (9,000 bases) and chrB (4,000); the
 * query q1 (a forward stretch of chrA), q2 (chrB reversed, turned by --layout)
 * and q3 (chrA's end joined to chrB's start).
 */
final class ViewFixture implements AutoCloseable {
  static final String INDEX = "<!doctype html><html><head><link rel=\"stylesheet\" href=\"/page/style.css\">"
      + "<script type=\"module\" src=\"/page/viewer.js\"></script></head><body><div id=\"readout\"></div></body></html>";
  static final Map<String, byte[]> PAGE = Map.of("index.html", bytes(INDEX),
      "viewer.js", bytes("import { twice } from './util.js';\nglobalThis.result = twice(21);\n"),
      "util.js", bytes("export function twice(x) {\n  return 2 * x;\n}\n"),
      "style.css", bytes("body { margin: 0 }\n"));

  final Path dir, source, query;
  final TempDir tmp;
  final Plotter plotter;
  final Plot overview;
  final Viewer viewer;
  final ViewServer server;
  final String token;
  final HttpClient client = HttpClient.newBuilder().version(HttpClient.Version.HTTP_1_1)
      .connectTimeout(Duration.ofSeconds(10)).build();
  final List<String> options;

  /** The fixture's genomes in dir, served with the command's options (k, --layout, ...). */
  ViewFixture(Path dir, String... options) throws Exception {
    this(dir, s -> {}, options);
  }

  /** The same, with settings changed before the Plotter opens (a progress hook, say). */
  ViewFixture(Path dir, java.util.function.Consumer<PlotSettings> change, String... options) throws Exception {
    this.dir = dir;
    this.options = List.of(options);
    source = dir.resolve("src.fa");
    query = dir.resolve("qry.fa");
    writeGenomes(source, query);
    List<String> args = new ArrayList<>(this.options);
    args.addAll(List.of(source.toString(), query.toString()));
    tmp = TempDir.create(dir.toString());
    Plotter p = null;
    try {
      ViewCommand.Prepared prep = ViewCommand.prepare(args, tmp, change);
      p = prep.plotter();
      plotter = p;
      overview = prep.overview();
      viewer = prep.viewer();
      server = ViewServer.start(viewer, new PageFiles(PAGE), 0);
      token = server.token();
    } catch (Exception | Error ex) {
      if (p != null) p.close();
      tmp.close();
      throw ex;
    }
  }

  static void writeGenomes(Path source, Path query) throws IOException {
    String a = Fasta.randomBases(11, 9000), b = Fasta.randomBases(12, 4000);
    Fasta.writeFasta(source, "chrA first", a, "chrB", b);
    Fasta.writeFasta(query, "q1", a.substring(500, 3500), "q2", Fasta.reverseComplement(b.substring(1000, 3000)),
        "q3", a.substring(6000) + b.substring(0, 1000));
  }

  static byte[] bytes(String s) {
    return s.getBytes(StandardCharsets.UTF_8);
  }

  int port() {
    return server.port();
  }

  /** An answer: status, body, headers. */
  record Answer(int status, byte[] body, Map<String, List<String>> headers) {
    String text() {
      return new String(body, StandardCharsets.UTF_8);
    }
  }

  /** GET path (with its query) with the token added to the query. */
  Answer get(String pathAndQuery) throws IOException, InterruptedException {
    String sep = pathAndQuery.contains("?") ? "&" : "?";
    return send(pathAndQuery + sep + "token=" + token, Map.of());
  }

  /** GET exactly this path and query, with the given extra headers. */
  Answer send(String pathAndQuery, Map<String, String> headers) throws IOException, InterruptedException {
    HttpRequest.Builder b = HttpRequest.newBuilder(URI.create("http://127.0.0.1:" + port() + pathAndQuery))
        .timeout(Duration.ofSeconds(120));
    headers.forEach(b::header);
    HttpResponse<byte[]> r = client.send(b.GET().build(), HttpResponse.BodyHandlers.ofByteArray());
    return new Answer(r.statusCode(), r.body(), r.headers().map());
  }

  /** A request written byte for byte on a socket of its own; the whole answer as text. */
  String raw(String request) throws IOException {
    try (Socket s = new Socket("127.0.0.1", port())) {
      s.setSoTimeout(60_000);
      OutputStream out = s.getOutputStream();
      out.write(request.getBytes(StandardCharsets.ISO_8859_1));
      out.flush();
      InputStream in = s.getInputStream();
      return new String(in.readAllBytes(), StandardCharsets.ISO_8859_1);
    }
  }

  /** The status of a raw answer. */
  static int status(String answer) {
    assertTrue(answer.startsWith("HTTP/1.1 "), answer);
    return Integer.parseInt(answer.substring(9, 12));
  }

  /** The TSV the command writes for these extra arguments (regions, --scale) and the fixture's options. */
  byte[] commandTsv(String... extra) throws IOException {
    Path out = Files.createTempFile(dir, "cmd-", ".tsv");
    List<String> args = new ArrayList<>(options);
    args.addAll(List.of(extra));
    args.addAll(List.of("--tmp", dir.toString(), "--tsv", out.toString(), source.toString(), query.toString(),
        dir.resolve("cmd.png").toString()));
    ByteArrayOutputStream o = new ByteArrayOutputStream(), e = new ByteArrayOutputStream();
    int status = DotPlot.run(args, new PrintStream(o, true, StandardCharsets.UTF_8),
        new PrintStream(e, true, StandardCharsets.UTF_8));
    assertEquals(0, status, e.toString(StandardCharsets.UTF_8));
    return Files.readAllBytes(out);
  }

  /** Drawn counts decoded from the TVC1 form: columns, rows, then forward and reverse per cell (dense). */
  record Grid(int columns, int rows, long[] forward, long[] reverse) {}

  static Grid decodeCells(byte[] b) {
    ByteBuffer in = ByteBuffer.wrap(b).order(ByteOrder.LITTLE_ENDIAN);
    byte[] magic = new byte[4];
    in.get(magic);
    assertEquals("TVC1", new String(magic, StandardCharsets.US_ASCII));
    int cols = in.getInt(), rows = in.getInt(), n = in.getInt(), flags = in.getInt();
    boolean wide = (flags & 1) != 0;
    assertEquals(20L + (long) n * (wide ? 20 : 12), b.length);
    int[] idx = new int[n];
    for (int i = 0; i < n; ++i) {
      idx[i] = in.getInt();
      if (i > 0) assertTrue(idx[i] > idx[i - 1], "cell indexes increase");
    }
    long[] f = new long[cols * rows], r = new long[cols * rows];
    for (long[] c : new long[][] {f, r})
      for (int i = 0; i < n; ++i) c[idx[i]] = wide ? (long) in.getDouble() : Integer.toUnsignedLong(in.getInt());
    return new Grid(cols, rows, f, r);
  }

  @Override
  public void close() {
    server.stop(30_000);
    plotter.close();
    tmp.close();
  }
}
