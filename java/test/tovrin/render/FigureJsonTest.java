package tovrin.render;

import static org.junit.jupiter.api.Assertions.*;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Base64;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The JSON form of a figure read back: the geometry a page draws, names included, and the matrix image. */
class FigureJsonTest {
  @TempDir Path dir;

  @Test
  void roundTripsTheGeometry() throws Exception {
    FigureFixture fx = new FigureFixture(dir);
    Figure f = FigureFixture.figure(fx, List.of(), 10, true, new long[] {100, 300});
    @SuppressWarnings("unchecked")
    Map<String, Object> j = (Map<String, Object>) new Reader(FigureJson.of(f)).value();
    assertEquals((double) f.width, j.get("width"));
    assertEquals((double) f.height, j.get("height"));
    assertEquals("DejaVu Sans", j.get("font"));
    assertEquals("counts", j.get("colouring"));
    assertEquals((double) f.maxCount, j.get("maxCount"));
    assertTrue(f.maxCount > 0);
    Map<?, ?> m = (Map<?, ?>) j.get("matrix");
    assertEquals(List.of((double) f.matrix.x, (double) f.matrix.y, (double) f.matrix.zoom, (double) f.matrix.columns,
        (double) f.matrix.rows), List.of(m.get("x"), m.get("y"), m.get("zoom"), m.get("columns"), m.get("rows")));
    int[] argb = FigureFixture.decode(Base64.getDecoder().decode((String) m.get("png")))
        .getRGB(0, 0, f.matrix.columns, f.matrix.rows, null, 0, f.matrix.columns);
    assertArrayEquals(f.matrix.argb, argb);

    List<?> query = (List<?>) j.get("query");
    assertEquals(f.queryBands.size(), query.size());
    Map<?, ?> q2 = (Map<?, ?>) query.get(1);
    assertEquals("q2 (-)", q2.get("label"));
    assertEquals(true, q2.get("turned"));
    assertEquals(List.of(150.0, 160.0), List.of(q2.get("start"), q2.get("pixels")));
    Map<?, ?> seg = (Map<?, ?>) ((List<?>) q2.get("segments")).get(0);
    assertEquals(List.of("q2", 0.0, 1600.0), List.of(seg.get("name"), seg.get("from"), seg.get("length")));

    List<?> rects = (List<?>) j.get("rects"), texts = (List<?>) j.get("texts");
    assertEquals(f.rects.size(), rects.size());
    assertEquals(f.texts.size(), texts.size());
    for (int i = 0; i < f.rects.size(); ++i) {
      Figure.Rect r = f.rects.get(i);
      Map<?, ?> o = (Map<?, ?>) rects.get(i);
      double[] want = {r.x, r.y, r.w, r.h};
      String[] keys = {"x", "y", "w", "h"};
      for (int k = 0; k < 4; ++k) assertEquals(want[k], (Double) o.get(keys[k]), 0.006, "rect " + i + " " + keys[k]);
      assertEquals(List.of(SvgCanvas.hex(r.rgb), r.role, r.under), List.of(o.get("fill"), o.get("role"), o.get("under")));
    }
    for (int i = 0; i < f.texts.size(); ++i) {
      Figure.Text t = f.texts.get(i);
      Map<?, ?> o = (Map<?, ?>) texts.get(i);
      assertEquals(t.text, o.get("text"));
      assertEquals(t.x, (Double) o.get("x"), 0.006);
      assertEquals(t.y, (Double) o.get("y"), 0.006);
      assertEquals(List.of(t.size, t.upright, t.role), List.of(o.get("size"), o.get("upright"), o.get("role")));
    }
    // Text that needs escaping comes back as it was.
    assertEquals("a \"b\" \\ c\u0001", new Reader(FigureJson.str("a \"b\" \\ c\u0001")).value());
  }

  /** Just enough JSON to read the figure back: objects, arrays, strings, numbers, booleans. */
  static final class Reader {
    final String s;
    int i;

    Reader(String s) { this.s = s; }

    Object value() {
      skip();
      char c = s.charAt(i);
      if (c == '{') {
        Map<String, Object> m = new LinkedHashMap<>();
        ++i;
        skip();
        if (s.charAt(i) == '}') { ++i; return m; }
        while (true) {
          skip();
          String k = (String) value();
          skip();
          assertEquals(':', s.charAt(i++));
          m.put(k, value());
          skip();
          if (s.charAt(i++) == '}') return m;
        }
      }
      if (c == '[') {
        List<Object> l = new ArrayList<>();
        ++i;
        skip();
        if (s.charAt(i) == ']') { ++i; return l; }
        while (true) {
          l.add(value());
          skip();
          if (s.charAt(i++) == ']') return l;
        }
      }
      if (c == '"') {
        StringBuilder b = new StringBuilder();
        ++i;
        while (s.charAt(i) != '"') {
          char d = s.charAt(i++);
          if (d != '\\') { b.append(d); continue; }
          char e = s.charAt(i++);
          if (e == 'u') { b.append((char) Integer.parseInt(s.substring(i, i + 4), 16)); i += 4; }
          else b.append(e);
        }
        ++i;
        return b.toString();
      }
      if (s.startsWith("true", i)) { i += 4; return true; }
      if (s.startsWith("false", i)) { i += 5; return false; }
      int start = i;
      while (i < s.length() && "+-0123456789.eE".indexOf(s.charAt(i)) >= 0) ++i;
      return Double.parseDouble(s.substring(start, i));
    }

    void skip() {
      while (i < s.length() && Character.isWhitespace(s.charAt(i))) ++i;
    }
  }
}
