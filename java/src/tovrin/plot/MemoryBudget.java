package tovrin.plot;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Locale;

/**
 * The memory a plot may use, native memory and the JVM together, and what its
 * parts are expected to take of it. Sizes are written as on the command line:
 * a number of bytes with K, M, G or T for powers of 1024 ("12G", "800M", "1.5G").
 *
 * <p>The estimates are upper bounds measured on the engine (docs/performance.md,
 * "Memory of a part"): a source index takes about 7.1 bytes per indexed base once
 * built and about 9 while it is being built (its sort buffer), plus 3 bits per
 * position of the part file (N padding included); comparing a query record holds
 * the record (about a byte a base) and one 16-byte entry per looked-up position
 * with hits, on both strands. The JVM takes its own code and data plus the plot's
 * grid, gathered sparsely and then laid out densely (16 bytes a cell), the drawn
 * copy and the picture.
 */
public final class MemoryBudget {
  private MemoryBudget() {}

  static final long MB = 1L << 20;
  static final long GB = 1L << 30;

  /** Index bytes per indexed base once built, and while it is built. */
  static final double INDEX_BYTES = 7.1, BUILD_BYTES = 9.0;
  /** Packed part file: 3 bits a position, N padding included. */
  static final double POSITION_BYTES = 0.375;
  /** Query record held by the engine, per base. */
  static final double QUERY_BYTES = 1.2;
  /** Hit-list bytes per looked-up query position: 16-byte entries, both strands, vector growth. */
  static final double LOOKUP_BYTES = 24;
  /** An engine's fixed share: its maps, the summaries of recurring lookups (at most 32 MiB), buffers. */
  static final long ENGINE_FIXED = 48 * MB;
  /** The JVM without the plot: code, classes, the young generation, the drawing libraries, worker threads. */
  static final long JVM_FIXED = 128 * MB;
  /** JVM bytes per grid cell at the peak: sparse entries with their growth, the dense grid, the drawn copy, the picture. */
  static final long CELL_BYTES = 56;

  /** Memory of a machine as /proc/meminfo gives it, or the control group's limit when lower; 0 if unknown. */
  public static long physical() {
    long total = 0;
    try {
      for (String line : Files.readAllLines(Paths.get("/proc/meminfo"), StandardCharsets.US_ASCII)) {
        if (line.startsWith("MemTotal:")) {
          String[] f = line.trim().split("\\s+");
          total = Long.parseLong(f[1]) * 1024;  // kB
          break;
        }
      }
    } catch (IOException | RuntimeException ex) {
      total = 0;
    }
    long group = cgroupLimit(Paths.get("/sys/fs/cgroup/memory.max"));
    if (group <= 0) group = cgroupLimit(Paths.get("/sys/fs/cgroup/memory/memory.limit_in_bytes"));
    if (group > 0 && (total == 0 || group < total)) total = group;
    return total;
  }

  private static long cgroupLimit(Path p) {
    try {
      String s = Files.readString(p, StandardCharsets.US_ASCII).trim();
      if (s.equals("max")) return 0;
      long v = Long.parseLong(s);
      return v >= (1L << 60) ? 0 : v;  // "no limit" written as a huge number
    } catch (IOException | RuntimeException ex) {
      return 0;
    }
  }

  /** The default budget: three quarters of physical memory (8G when it cannot be read). */
  public static long byDefault() {
    long p = physical();
    return p > 0 ? p / 4 * 3 : 8 * GB;
  }

  /** A size as the user writes it ("12G", "800M", "1.5g", "2000000000"); -1 when it is not one. */
  public static long parse(String text) {
    String s = text.trim().toUpperCase(Locale.ROOT);
    if (s.endsWith("B")) s = s.substring(0, s.length() - 1);
    long unit = 1;
    if (!s.isEmpty()) {
      int u = "KMGT".indexOf(s.charAt(s.length() - 1));
      if (u >= 0) {
        unit = 1L << (10 * (u + 1));
        s = s.substring(0, s.length() - 1);
      }
    }
    if (!s.matches("[0-9]{1,15}(\\.[0-9]{1,6})?")) return -1;
    double v = Double.parseDouble(s) * unit;
    return v >= Long.MAX_VALUE / 2 ? -1 : (long) Math.ceil(v);
  }

  /**
   * A size for the user, rounded up so that giving it back as --memory is
   * enough: "12G", "1.5G" (tenths of a G from 1G on), "800M", "64K".
   */
  public static String format(long bytes) {
    if (bytes >= GB) {
      long tenths = (bytes * 10 + GB - 1) / GB;
      return tenths % 10 == 0 ? tenths / 10 + "G" : tenths / 10 + "." + tenths % 10 + "G";
    }
    if (bytes >= MB) return (bytes + MB - 1) / MB + "M";
    return Math.max(1, (bytes + 1023) / 1024) + "K";
  }

  /** The JVM's share for a plot of the given cells. */
  static long jvm(long cells) {
    return JVM_FIXED + CELL_BYTES * cells;
  }

  /** Hit-list bytes of comparing queryBases bases of one record. */
  static long queryWork(long queryBases, PlotSettings s) {
    double perBase = QUERY_BYTES + LOOKUP_BYTES / (s.thinned ? 11 : Math.max(1, s.step));
    return (long) (queryBases * perBase);
  }

  /** An engine that indexes a part of indexedBases bases in positions positions and compares records of at most longestQuery bases. */
  static long engine(long indexedBases, long positions, long longestQuery, PlotSettings s) {
    long packed = (long) (positions * POSITION_BYTES);
    long build = (long) (indexedBases * BUILD_BYTES) + packed;
    long compare = (long) (indexedBases * INDEX_BYTES) + packed + queryWork(longestQuery, s);
    return Math.max(build, compare) + ENGINE_FIXED;
  }

  /** The most indexed bases a part may have so that `engines` engines fit in enginesBytes. */
  static long partBasesFor(long enginesBytes, int engines, long longestQuery, PlotSettings s) {
    long share = enginesBytes / engines - ENGINE_FIXED;
    // Positions are at least the bases; the lead and pixel padding are small beside them.
    long byBuild = (long) (share / (BUILD_BYTES + POSITION_BYTES));
    long byCompare = (long) ((share - queryWork(longestQuery, s)) / (INDEX_BYTES + POSITION_BYTES));
    return Math.max(0, Math.min(byBuild, byCompare));
  }
}
