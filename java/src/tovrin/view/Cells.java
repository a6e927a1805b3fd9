package tovrin.view;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import tovrin.plot.PlotGrid;

/**
 * The drawn counts of a view in the compact form the page reads (/api/cells,
 * and base64 in the --html page), little-endian: "TVC1", u32 columns, u32 rows,
 * u32 n (non-empty cells), u32 flags (bit 0: counts are f64), then the n cell
 * indexes (row * columns + column, increasing) as u32, then the n forward
 * counts, then the n reverse counts, u32 each, or f64 each when a count passes
 * what a u32 holds (f64 holds every count a plot can reach exactly: below 2^53).
 */
public final class Cells {
  static final byte[] MAGIC = {'T', 'V', 'C', '1'};
  static final int HEADER = 20;
  static final int WIDE = 1;

  private Cells() {}

  /** The cells of a drawn grid. */
  public static byte[] of(PlotGrid g) {
    long[] f = g.forward, r = g.reverse;
    int n = 0;
    boolean wide = false;
    for (int i = 0; i < f.length; ++i) {
      if ((f[i] | r[i]) == 0) continue;
      ++n;
      wide |= f[i] > 0xFFFFFFFFL || r[i] > 0xFFFFFFFFL;
    }
    int countBytes = wide ? 8 : 4;
    ByteBuffer b = ByteBuffer.allocate(Math.toIntExact(HEADER + (long) n * (4 + 2 * countBytes)))
        .order(ByteOrder.LITTLE_ENDIAN);
    b.put(MAGIC).putInt(g.width).putInt(g.height).putInt(n).putInt(wide ? WIDE : 0);
    for (int i = 0; i < f.length; ++i)
      if ((f[i] | r[i]) != 0) b.putInt(i);
    for (long[] counts : new long[][] {f, r})
      for (int i = 0; i < f.length; ++i) {
        if ((f[i] | r[i]) == 0) continue;
        if (wide) b.putDouble(counts[i]);
        else b.putInt((int) counts[i]);
      }
    return b.array();
  }
}
