package tovrin.plot;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import tovrin.input.InputException;

/**
 * How the source of a plot is shared out among engines: the parts, each one
 * engine with an index of its own, and how many of them may be in memory at once.
 *
 * <p>A part holds pieces of the source segments: whole segments where they fit,
 * otherwise stretches of at most the part size whose k-mer starts follow each
 * other, so that every k-mer start of a segment is indexed by exactly one part (a
 * stretch is written with the k bases after its last k-mer start, the last of
 * them as N, so that the k-mers of the next stretch stay out of it). Each piece
 * is written at its own offset within its pixel and padded with N to whole
 * pixels, so that the engine's column c of a part is column c - partPixel +
 * gridPixel of the plot for the piece it falls in. A part whose pieces reach the
 * source positions where the engine echoes every forward hit (see
 * docs/compatibility.md, "Compare bugSourceIdx") begins with N over them, whole
 * pixels, so that no part pays for those lines hit by hit.
 *
 * <p>The split depends on the inputs and the memory budget only, never on the
 * number of threads: the engine's rule that drops a hit equal to the one before it
 * sees only the part's own hits, so a different split could change a count by a
 * few hits, and the output must not depend on the threads. A source that fits one
 * part is one part, and its counts are those of one engine over the whole source.
 * A larger one is cut into parts of at most MAX_PART_BASES bases, fewer when the
 * budget cannot hold two such parts at once (a smaller part costs one more pass
 * over every query record, but two parts at a time keep two cores busy).
 */
public final class PartPlan {
  /**
   * Most bases a part indexes: a quarter of the engine's 32-bit positions, so
   * that padding never reaches their end; about 3.8 GB of index. A larger part
   * saves passes over the queries (each part compares every query record) but
   * gives threads fewer parts to share; a 1 Gbp source gives two.
   */
  public static final long MAX_PART_BASES = 1L << 29;
  /** The smallest part a tight budget may ask for; below it a run is refused. */
  public static final long MIN_PART_BASES = 1L << 25;
  /** Most parts of a plan: each is a pass over every query record, and beyond this a run takes days. */
  public static final int MAX_PARTS = 256;
  /** Positions of one engine (its source positions are 32-bit signed ints). */
  static final long MAX_POSITIONS = Integer.MAX_VALUE;
  /** The engine echoes forward hits at source positions from ECHO_START to ECHO_END - 1. */
  static final long ECHO_START = 350_001, ECHO_END = 600_000;

  /** One piece of a source segment in a part. */
  public static final class Piece {
    public final Axis.Segment segment;
    /** First base written, as an offset in the segment; also the first k-mer start the piece indexes. */
    public final long from;
    /** Bases written from there, the last one as N (so the last k-mer start indexed is from + written - k - 1). */
    public final long written;
    /** N written before the first base, to put it at its own offset in its pixel. */
    public final long prefix;
    /** Pixels the piece takes in the part file: the columns read back for it. */
    public final int pixels;
    /** The plot's column of the piece's first pixel. */
    public final int gridPixel;
    /** The engine's column of the piece's first pixel (after the part's lead). */
    int partPixel;

    Piece(Axis.Segment segment, long from, long written, int scale) {
      this.segment = segment;
      this.from = from;
      this.written = written;
      this.prefix = from % scale;
      this.pixels = (int) Axis.pixelsOf(prefix + written, scale);
      this.gridPixel = (int) (segment.pixelStart + from / scale);
    }

    long positions(int scale) { return (long) pixels * scale; }

    /** What the engine reads of this piece: the same key, the same index. */
    Object key() { return List.of(segment.record, segment.from + from, written, prefix, pixels); }
  }

  /** One engine's share of the source. */
  public static final class Part {
    /** Pieces in the order they are written (the order along the axis). */
    public final List<Piece> pieces;
    /** N positions before the first piece: whole pixels covering the echoed positions, or 0. */
    public final long lead;
    /** Engine positions: lead and the pieces' whole pixels. */
    public final long positions;
    /** Bases written (an upper bound on the indexed ones). */
    public final long bases;
    /** Estimated peak bytes of its engine, index and comparison together. */
    public long engineBytes;

    Part(List<Piece> pieces, long lead, int scale) {
      this.pieces = pieces;
      this.lead = lead;
      long p = lead, b = 0;
      int pixel = (int) (lead / scale);
      for (Piece x : pieces) {
        x.partPixel = pixel;
        pixel += x.pixels;
        p += x.positions(scale);
        b += x.written;
      }
      positions = p;
      bases = b;
    }

    /** Equal keys: the same part file, so an engine of one serves the other. */
    Object key(int scale) {
      List<Object> k = new ArrayList<>();
      k.add(scale);
      k.add(lead);
      for (Piece x : pieces) k.add(x.key());
      return k;
    }
  }

  public final List<Part> parts;
  public final int scale;
  /** Most bases of a part in this plan. */
  public final long partBases;
  /** Source segments cut into stretches. */
  public final int segmentsCut;
  /** The budget, the JVM's estimated share of it and what is left for engines. */
  public final long budget, jvmBytes, engineBudget;
  /** The longest query segment, in bases. */
  public final long longestQuery;
  /** Bases of the source segments. */
  public final long sourceBases;

  private PartPlan(List<Part> parts, int scale, long partBases, int segmentsCut, long budget, long jvmBytes,
      long longestQuery, long sourceBases) {
    this.parts = parts;
    this.scale = scale;
    this.partBases = partBases;
    this.segmentsCut = segmentsCut;
    this.budget = budget;
    this.jvmBytes = jvmBytes;
    this.engineBudget = budget - jvmBytes;
    this.longestQuery = longestQuery;
    this.sourceBases = sourceBases;
  }

  /** The settings' memory budget: PlotSettings.memory, or three quarters of physical memory. */
  static long budget(PlotSettings s) {
    return s.memory > 0 ? s.memory : MemoryBudget.byDefault();
  }

  /**
   * Most source bases the settings' budget can plot: MAX_PARTS parts of the size
   * a plan would choose there for query records too short to count (at least
   * MIN_PART_BASES). Reading a source stops past it.
   */
  public static long mostSourceBases(PlotSettings s) {
    long engines = budget(s) - MemoryBudget.JVM_FIXED;
    long per = Math.min(MAX_PART_BASES, MemoryBudget.partBasesFor(engines, 2, 0, s));
    if (per < MIN_PART_BASES) per = Math.min(MAX_PART_BASES, MemoryBudget.partBasesFor(engines, 1, 0, s));
    return Math.max(per, MIN_PART_BASES) * MAX_PARTS;
  }

  /** The plan of a plot of src against qry at scale, within the settings' memory budget. */
  static PartPlan make(List<Axis.Segment> src, List<Axis.Segment> qry, int scale, PlotSettings s)
      throws InputException {
    long budget = budget(s);
    long cells = Axis.paddedBases(src, scale) / scale * (Axis.paddedBases(qry, scale) / scale);
    long jvm = MemoryBudget.jvm(cells);
    long longest = 0;
    for (Axis.Segment q : qry) longest = Math.max(longest, q.length);
    long total = Axis.bases(src);
    long engines = budget - jvm;
    int k = s.k;

    // Part sizes to try, the first that fits wins: the whole source as one part, parts
    // two of which fit at once, parts one of which fits, the smallest part allowed.
    List<Long> sizes = new ArrayList<>();
    if (s.partBases > 0) {
      sizes.add(Math.max(s.partBases, 2L * (k + 1)));  // a stretch needs room for a k-mer and its end
    } else {
      long floor = Math.min(MIN_PART_BASES, total);
      if (total <= MAX_PART_BASES) sizes.add(MAX_PART_BASES);
      for (int atOnce = 2; atOnce >= 1; --atOnce) {
        long size = Math.min(MAX_PART_BASES, MemoryBudget.partBasesFor(engines, atOnce, longest, s));
        if (size >= floor) sizes.add(size);
      }
      sizes.add(floor);
    }
    long needed = 0;
    for (long partBases : sizes) {
      List<Part> parts = split(src, scale, k, partBases);
      if (parts == null) {  // smaller parts than PlotSize checked, more cuts: halve the scale until they fit
        int works = scale;
        while (works > 1 && !placeable(src, works, k, partBases)) works /= 2;
        throw tooMuchPadding(src, scale, works);
      }
      long most = 0;
      for (Part p : parts) {
        p.engineBytes = MemoryBudget.engine(p.bases, p.positions, longest, s);
        most = Math.max(most, p.engineBytes);
      }
      needed = jvm + most;
      if (s.partBases == 0 && parts.size() > MAX_PARTS)
        throw new InputException("dotplot: the source comes to " + total + " bases, more than "
            + MemoryBudget.format(budget) + " of memory can plot in " + MAX_PARTS + " parts (of at most " + partBases
            + " bases); choose records with --source-region, or give more --memory", 1);
      if (needed <= budget) return new PartPlan(parts, scale, partBases, segmentsCut(parts), budget, jvm, longest, total);
    }
    throw tooSmall(budget, s.memory > 0, needed);
  }

  private static int segmentsCut(List<Part> parts) {
    java.util.Map<Axis.Segment, Integer> pieces = new java.util.IdentityHashMap<>();
    for (Part p : parts)
      for (Piece x : p.pieces) pieces.merge(x.segment, 1, Integer::sum);
    int cut = 0;
    for (int n : pieces.values())
      if (n > 1) ++cut;
    return cut;
  }

  /**
   * The parts: pieces of at most partBases bases, packed largest first into the
   * part with the fewest bases that has room (as many parts as the bases call
   * for, more when they do not pack), each part's pieces then in axis order.
   * Null when a piece cannot be placed within the engine's positions, or the
   * padding to whole pixels comes to more than the bases and one engine's positions.
   */
  static List<Part> split(List<Axis.Segment> src, int scale, int k, long partBases) {
    if (!placeable(src, scale, k, partBases)) return null;
    List<Piece> pieces = new ArrayList<>();
    long bases = 0;
    for (Axis.Segment seg : src) {
      cut(seg, scale, k, partBases, pieces);
      bases += seg.length;
    }
    long lead = (ECHO_END + scale - 1) / scale * scale;

    List<Piece> order = new ArrayList<>(pieces);
    order.sort(Comparator.comparingLong((Piece x) -> -x.written));  // stable: ties stay in axis order
    // Each part is a pass over every query record: the packing with fewer parts,
    // the more even one (each piece to the emptiest part with room) when they tie.
    long least = (bases + partBases - 1) / partBases;
    List<List<Piece>> bins = pack(order, scale, partBases, lead, least, false);
    List<List<Piece>> tight = pack(order, scale, partBases, lead, 0, true);
    if (tight.size() < bins.size()) bins = tight;
    List<Part> parts = new ArrayList<>();
    for (List<Piece> in : bins) {
      in.sort(Comparator.comparingInt((Piece x) -> x.gridPixel));
      long content = 0;
      for (Piece x : in) content += x.positions(scale);
      // Only a part whose pieces reach the echoed positions needs the lead, and only where it fits.
      boolean led = content > ECHO_START && content + lead <= MAX_POSITIONS;
      parts.add(new Part(in, led ? lead : 0, scale));
    }
    parts.sort(Comparator.comparingLong((Part p) -> -p.bases));  // the largest first: the last to finish are small
    return parts;
  }

  /**
   * Packs pieces (largest first) into parts of at most partBases bases and
   * MAX_POSITIONS positions with their lead: each into the fullest part with room
   * when tight, else into the emptiest, starting from `parts` empty ones; a new
   * part when none has room. Empty parts are left out.
   */
  private static List<List<Piece>> pack(List<Piece> order, int scale, long partBases, long lead, long parts,
      boolean tight) {
    List<List<Piece>> bins = new ArrayList<>();
    List<long[]> fill = new ArrayList<>();  // bases, positions (without the lead)
    for (long i = 0; i < parts; ++i) {
      bins.add(new ArrayList<>());
      fill.add(new long[2]);
    }
    for (Piece x : order) {
      long pos = x.positions(scale);
      int best = -1;
      for (int b = 0; b < bins.size(); ++b) {
        long[] f = fill.get(b);
        long p = f[1] + pos;
        if (f[0] + x.written > partBases || p + (p > ECHO_START ? lead : 0) > MAX_POSITIONS) continue;
        if (best < 0 || (tight ? f[0] > fill.get(best)[0] : f[0] < fill.get(best)[0])) best = b;
      }
      if (best < 0) {
        best = bins.size();
        bins.add(new ArrayList<>());
        fill.add(new long[2]);
      }
      bins.get(best).add(x);
      fill.get(best)[0] += x.written;
      fill.get(best)[1] += pos;
    }
    bins.removeIf(List::isEmpty);
    return bins;
  }

  /**
   * Whether split can place the pieces: each within one engine's positions, and
   * their padding to whole pixels no more than their bases and one engine's
   * positions (beyond that the padding files would dwarf the source). Whole
   * segments are counted without making pieces, as PlotSize asks this often.
   */
  private static boolean placeable(List<Axis.Segment> src, int scale, int k, long partBases) {
    long bases = 0, padding = 0;
    List<Piece> cutPieces = new ArrayList<>();
    for (Axis.Segment seg : src) {
      bases += seg.length;
      if (seg.length <= partBases) {
        long pos = Axis.pixelsOf(seg.length, scale) * scale;
        if (pos > MAX_POSITIONS) return false;
        padding += pos - seg.length;
        continue;
      }
      cutPieces.clear();
      cut(seg, scale, k, partBases, cutPieces);
      for (Piece x : cutPieces) {
        if (x.positions(scale) > MAX_POSITIONS) return false;
        padding += x.positions(scale) - x.written;
      }
    }
    return padding <= bases + MAX_POSITIONS;
  }

  /**
   * Cuts a segment into pieces of at most partBases bases: itself when it fits,
   * else stretches of about equal size whose cuts fall on pixel boundaries where
   * pixels are small beside them. A cut b ends one stretch's k-mer starts and
   * begins the next: the stretch before it is written up to b + k - 1, that base as N.
   */
  static void cut(Axis.Segment seg, int scale, int k, long partBases, List<Piece> out) {
    long len = seg.length;
    if (len <= partBases) {
      out.add(new Piece(seg, 0, len, scale));
      return;
    }
    // Stretches of at most partBases - k bases, so that with their k-base tail they
    // fit a part; a pixel less where the cuts are moved back onto pixel boundaries.
    long room = partBases - k;
    boolean aligned = scale <= len / ((len + room - 1) / room) / 2;
    if (aligned) room -= scale;
    long m = (len + room - 1) / room;
    long a = 0;
    for (long i = 1; i < m; ++i) {
      long b = len / m * i + Math.min(i, len % m);  // even shares
      if (aligned) b = b / scale * scale;
      b = Math.min(b, len - k - 1);
      if (b <= a) continue;
      out.add(new Piece(seg, a, b + k - a, scale));
      a = b;
    }
    out.add(new Piece(seg, a, len - a, scale));
  }

  /**
   * Whether the source segments, padded to whole pixels at scale, can be placed
   * in parts of the largest size within the engines' positions (smaller parts
   * place no fewer): PlotSize checks this before any plan is made.
   */
  static boolean fits(List<Axis.Segment> src, int scale) {
    return placeable(src, scale, 32, MAX_PART_BASES);
  }

  /** The refusal of a scale whose padding overruns the engines' positions, naming one that works. */
  static InputException tooMuchPadding(List<Axis.Segment> src, int scale, int works) {
    return new InputException("dotplot: the source records padded to whole pixels come to "
        + Axis.paddedBases(src, scale) + " bases at " + scale + " bases per pixel, too much padding for the engines"
        + " (at most " + MAX_POSITIONS + " beyond the bases, and " + MAX_POSITIONS + " in one engine); --scale "
        + works + " works", 1);
  }

  /** The refusal of a budget that cannot hold one engine and the JVM. */
  static InputException tooSmall(long budget, boolean given, long needed) {
    String need = MemoryBudget.format(needed + needed / 50);
    if (given)
      return new InputException("dotplot: --memory " + MemoryBudget.format(budget) + " is too small for this plot;"
          + " it needs about " + need + " (--memory " + need + ")", 1);
    return new InputException("dotplot: this plot needs about " + need + " of memory, more than the "
        + MemoryBudget.format(budget) + " (three quarters of this machine's) it may take by default;"
        + " give --memory " + need + " to allow it", 1);
  }

  /** The plan in one line, for --verbose. */
  public String describe(int threads, int records) {
    long most = 0;
    for (Part p : parts) most = Math.max(most, p.engineBytes);
    int atOnce = (int) Math.max(1, Math.min(parts.size(), engineBudget / Math.max(1, most)));
    StringBuilder b = new StringBuilder("dotplot: plan: ");
    b.append(sourceBases).append(" source bases in ").append(parts.size()).append(parts.size() == 1 ? " part" : " parts");
    if (parts.size() > 1) b.append(" of at most ").append(partBases).append(" bases");
    if (segmentsCut > 0)
      b.append(" (").append(segmentsCut).append(segmentsCut == 1 ? " record" : " records").append(" cut)");
    b.append(", each compared with ").append(records).append(records == 1 ? " query record" : " query records");
    b.append("; ").append(threads).append(threads == 1 ? " thread" : " threads");
    b.append(", ").append(atOnce).append(atOnce == 1 ? " part" : " parts").append(" in memory at once (about ")
        .append(MemoryBudget.format(most)).append(" each)");
    b.append(" within --memory ").append(MemoryBudget.format(budget)).append(" (Java about ")
        .append(MemoryBudget.format(jvmBytes)).append(")");
    return b.toString();
  }
}
