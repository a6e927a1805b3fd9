package tovrin.plot;

import tovrin.input.FastaInput;

import java.util.ArrayList;
import java.util.List;

/**
 * One axis of the plot: records (or stretches of records) laid end to end, each
 * starting on a pixel of its own and taking ceil(length / scale) pixels, so that
 * no pixel holds bases of two of them.
 */
public final class Axis {
  /** A record, or a stretch of one, as it sits on the axis. */
  public static final class Segment {
    public final FastaInput.Record record;
    public final long from;       // first base within the record, 0-based
    public final long length;     // bases
    public final boolean region;  // chosen by the user as a stretch, not the whole record
    public int pixelStart;
    public int pixels;

    Segment(FastaInput.Record record, long from, long length, boolean region) {
      this.record = record;
      this.from = from;
      this.length = length;
      this.region = region;
    }

    public String name() { return record.name; }

    /** The name, with the stretch in 1-based inclusive coordinates for a region. */
    public String label() {
      return region ? record.name + ":" + (from + 1) + "-" + (from + length) : record.name;
    }
  }

  public final List<Segment> segments;
  public final int scale;
  public final long pixels;

  Axis(List<Segment> segments, int scale) {
    this.segments = segments;
    this.scale = scale;
    long p = 0;
    for (Segment s : segments) {
      s.pixelStart = (int) Math.min(Integer.MAX_VALUE, p);
      s.pixels = (int) Math.min(Integer.MAX_VALUE, pixelsOf(s.length, scale));
      p += pixelsOf(s.length, scale);
    }
    pixels = p;
  }

  /** Every record of a file, whole, in file order. */
  static List<Segment> wholeRecords(FastaInput in) {
    List<Segment> s = new ArrayList<>();
    for (FastaInput.Record r : in.records)
      if (r.length > 0) s.add(new Segment(r, 0, r.length, false));
    return s;
  }

  public static long pixelsOf(long length, int scale) { return (length + scale - 1) / scale; }

  public static long paddedBases(List<Segment> segments, long scale) {
    long t = 0;
    for (Segment s : segments) t += (s.length + scale - 1) / scale * scale;
    return t;
  }

  public static long bases(List<Segment> segments) {
    long t = 0;
    for (Segment s : segments) t += s.length;
    return t;
  }
}
