package tovrin.view;

import static org.junit.jupiter.api.Assertions.*;

import java.net.URI;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.file.Path;
import java.time.Duration;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Requests that arrive while a view is being computed: the engine is held at a
 * pause between its calls (the progress report before an index is built) until
 * the test lets it go, so what arrives meanwhile is seen exactly there.
 */
class NewestViewWinsTest {
  @TempDir Path dir;

  @Test
  void theNewestViewWinsAndScriptsAreNeverSuperseded() throws Exception {
    CountDownLatch held = new CountDownLatch(1), release = new CountDownLatch(1);
    AtomicBoolean armed = new AtomicBoolean();
    try (ViewFixture f = new ViewFixture(dir, s -> s.progress = what -> {
      if (what.startsWith("indexing") && armed.getAndSet(false)) {
        held.countDown();
        try {
          release.await(60, TimeUnit.SECONDS);
        } catch (InterruptedException ex) {
          Thread.currentThread().interrupt();
        }
      }
    })) {
      armed.set(true);
      CompletableFuture<HttpResponse<String>> a = async(f, "/api/view?source=chrA:1-3000&query=q1&scale=3");
      assertTrue(held.await(60, TimeUnit.SECONDS), "the first view reaches the engine");

      // The page's files, the run and views at hand are served meanwhile.
      assertEquals(200, f.get("/").status());
      assertEquals(200, f.get("/api/run").status());
      assertEquals(200, f.get("/api/view").status());

      CompletableFuture<HttpResponse<String>> tsv = async(f, "/tsv?source-region=chrB&query-region=q2&scale=2");
      CompletableFuture<HttpResponse<String>> b = async(f, "/api/view?source=chrB&query=q2&scale=4");
      waitFor(() -> f.server.engine().waiting() == 2);
      CompletableFuture<HttpResponse<String>> c = async(f, "/api/cells?source=chrB&query=q3&scale=4");
      // b waited: superseded at once, while the engine is still held.
      HttpResponse<String> rb = b.get(30, TimeUnit.SECONDS);
      assertEquals(409, rb.statusCode());
      assertEquals("dotplot: superseded by a newer view\n", rb.body());
      // Two requests of the newest view share its computation.
      waitFor(() -> f.server.engine().waiting() == 2);
      CompletableFuture<HttpResponse<String>> c2 = async(f, "/api/cells?source=chrB&query=q3&scale=4");
      assertFalse(a.isDone() || tsv.isDone() || c.isDone() || c2.isDone());

      release.countDown();
      // a was being computed: abandoned at the engine's next pause.
      HttpResponse<String> ra = a.get(60, TimeUnit.SECONDS);
      assertEquals(409, ra.statusCode());
      assertEquals("dotplot: superseded by a newer view\n", ra.body());
      HttpResponse<String> rt = tsv.get(60, TimeUnit.SECONDS);
      assertEquals(200, rt.statusCode(), rt.body());
      assertEquals(new String(f.commandTsv("--source-region", "chrB", "--query-region", "q2", "--scale", "2"),
          java.nio.charset.StandardCharsets.UTF_8), rt.body());
      HttpResponse<String> rc = c.get(60, TimeUnit.SECONDS), rc2 = c2.get(60, TimeUnit.SECONDS);
      assertEquals(200, rc.statusCode());
      assertEquals(rc.body(), rc2.body());
      // The abandoned view is computed anew when it is asked for again.
      assertEquals(200, f.get("/api/view?source=chrA:1-3000&query=q1&scale=3").status());
    }
  }

  static CompletableFuture<HttpResponse<String>> async(ViewFixture f, String path) {
    String sep = path.contains("?") ? "&" : "?";
    HttpRequest r = HttpRequest.newBuilder(URI.create("http://127.0.0.1:" + f.port() + path + sep + "token=" + f.token))
        .timeout(Duration.ofSeconds(120)).build();
    return f.client.sendAsync(r, HttpResponse.BodyHandlers.ofString());
  }

  static void waitFor(java.util.function.BooleanSupplier condition) throws InterruptedException {
    long end = System.nanoTime() + 30_000_000_000L;
    while (!condition.getAsBoolean()) {
      assertTrue(System.nanoTime() < end, "timed out");
      Thread.sleep(5);
    }
  }
}
