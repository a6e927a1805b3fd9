package tovrin.plot;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * How one axis is drawn: its bands, in drawing order. A band holds one record
 * (or region), drawn on pixels of its own and possibly turned (mirrored, with
 * its strands swapped), or a group of records too small to be drawn each on
 * pixels of its own, laid end to end in one shared band.
 *
 * The grid is computed with every segment on pixels of its own (Axis); the
 * layout says where each computed pixel is drawn (drawnPixel) and whether it is
 * turned there (turnedAt), and where a base of a record is drawn (pixelOf).
 */
public final class AxisLayout {
  /** One band of the drawn axis. */
  public static final class Band {
    /** One segment, or the grouped segments end to end. */
    public final List<Axis.Segment> segments;
    public final boolean turned;
    public final boolean grouped;
    /** Drawn place of the band, in pixels from the start of the axis. */
    public int pixelStart;
    public int pixels;

    public Band(List<Axis.Segment> segments, boolean turned, boolean grouped) {
      this.segments = List.copyOf(segments);
      this.turned = turned;
      this.grouped = grouped;
    }

    /** The name drawn for the band. */
    public String label() {
      if (grouped) return segments.size() + (segments.size() == 1 ? " small record" : " small records");
      return turned ? segments.get(0).label() + " (-)" : segments.get(0).label();
    }
  }

  public final Axis axis;
  public final List<Band> bands;
  /** Drawn extent of the axis in pixels. */
  public final int pixels;
  private final int[] mDrawn;        // computed pixel -> drawn pixel
  private final boolean[] mTurned;   // computed pixel -> drawn turned
  private final Band[] mBandOf;      // computed pixel -> its band
  private final long[] mBandOffset;  // computed pixel -> bases of its band before its segment (grouped bands)

  /** Lays the bands end to end in the order given. */
  public AxisLayout(Axis axis, List<Band> bands) {
    this.axis = axis;
    this.bands = List.copyOf(bands);
    int n = (int) axis.pixels;
    mDrawn = new int[n];
    mTurned = new boolean[n];
    mBandOf = new Band[n];
    mBandOffset = new long[n];
    Arrays.fill(mDrawn, -1);
    int p = 0;
    for (Band b : this.bands) {
      b.pixelStart = p;
      long bases = 0;
      for (Axis.Segment s : b.segments) {
        for (int i = 0; i < s.pixels; ++i) {
          int c = s.pixelStart + i;
          // A grouped record's counts go to the band pixel that holds its first base.
          mDrawn[c] = b.grouped ? p + (int) (bases / axis.scale) : b.turned ? p + s.pixels - 1 - i : p + i;
          mTurned[c] = b.turned;
          mBandOf[c] = b;
          mBandOffset[c] = bases;
        }
        bases += s.length;
      }
      b.pixels = b.grouped ? (int) Axis.pixelsOf(bases, axis.scale) : b.segments.get(0).pixels;
      p += b.pixels;
    }
    pixels = p;
  }

  /** Every segment a band of its own, in axis order, none turned. */
  public static AxisLayout fileOrder(Axis axis) {
    List<Band> bands = new ArrayList<>();
    for (Axis.Segment s : axis.segments) bands.add(new Band(List.of(s), false, false));
    return new AxisLayout(axis, bands);
  }

  /** Drawn pixel of computed pixel c, or -1 when it is not drawn. */
  public int drawnPixel(int c) { return mDrawn[c]; }

  /** Whether computed pixel c is drawn turned. */
  public boolean turnedAt(int c) { return mTurned[c]; }

  /** Whether the layout draws every computed pixel where it was computed. */
  public boolean identity() {
    for (int c = 0; c < mDrawn.length; ++c)
      if (mDrawn[c] != c || mTurned[c]) return false;
    return mDrawn.length == pixels;
  }

  /**
   * Drawn pixel of a base of segment s (0-based within its record), or -1 when
   * the base lies outside s or s is not drawn. In a grouped band the records
   * lie end to end, so a base is drawn where it falls in the band.
   */
  public int pixelOf(Axis.Segment s, long base) {
    if (base < s.from || base >= s.from + s.length || s.pixels == 0) return -1;
    int first = s.pixelStart;
    Band b = mBandOf[first];
    if (b == null) return -1;
    long off = base - s.from;
    if (b.grouped) return b.pixelStart + (int) ((mBandOffset[first] + off) / axis.scale);
    int i = (int) (off / axis.scale);
    return mDrawn[first + i];
  }
}
