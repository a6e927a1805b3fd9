package tovrin.plot;

import tovrin.input.FastaInput;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Regions given as NAME:START-END (1-based, inclusive) or NAME alone for a whole
 * record, resolved against the records of a file. The name ends at the last ':'
 * when what follows is a range, so names that hold ':' still work.
 */
final class Regions {
  private Regions() {}

  /** A region that names no record of the file or reaches outside its record. */
  static final class BadRegion extends Exception {
    private static final long serialVersionUID = 1L;
    BadRegion(String message) { super(message); }
  }

  static List<Axis.Segment> resolve(List<String> texts, FastaInput in, String what) throws BadRegion {
    Map<String, FastaInput.Record> byName = new HashMap<>();
    for (FastaInput.Record r : in.records) byName.putIfAbsent(r.name, r);
    List<Axis.Segment> out = new ArrayList<>();
    for (String text : texts) {
      FastaInput.Record r = byName.get(text);
      long start = 1, end = -1;
      if (r == null) {
        int colon = text.lastIndexOf(':');
        long[] range = colon < 0 ? null : range(text.substring(colon + 1));
        if (range != null) {
          r = byName.get(text.substring(0, colon));
          start = range[0];
          end = range[1];
        }
        if (r == null)
          throw new BadRegion("dotplot: " + what + " region '" + text + "': no record named '"
              + (range != null ? text.substring(0, colon) : text) + "' in " + in.label);
      }
      if (end < 0) end = r.length;
      if (r.length == 0) throw new BadRegion("dotplot: " + what + " region '" + text + "': the record has no bases");
      if (start < 1 || end > r.length || start > end)
        throw new BadRegion("dotplot: " + what + " region '" + text + "' is outside " + r.name + " (1-" + r.length
            + ")");
      out.add(new Axis.Segment(r, start - 1, end - start + 1, true));
    }
    refuseOverlaps(texts, out, what);
    return out;
  }

  /**
   * A stretch plotted twice would count its hits twice in the TSV (and draw
   * them twice): regions of one record must not overlap, nor be given twice.
   */
  private static void refuseOverlaps(List<String> texts, List<Axis.Segment> segs, String what) throws BadRegion {
    Integer[] order = new Integer[segs.size()];
    for (int i = 0; i < order.length; ++i) order[i] = i;
    // By record (in file order, told by offset), then start.
    Arrays.sort(order, Comparator.<Integer>comparingLong(i -> segs.get(i).record.offset)
        .thenComparingLong(i -> segs.get(i).from));
    int reach = -1;  // of the regions so far on the same record, the one reaching furthest
    for (int j : order) {
      Axis.Segment s = segs.get(j);
      if (reach >= 0) {
        Axis.Segment r = segs.get(reach);
        if (r.record == s.record && s.from < r.from + r.length) {
          int a = Math.min(reach, j), b = Math.max(reach, j);
          if (texts.get(a).equals(texts.get(b)))
            throw new BadRegion("dotplot: " + what + " region '" + texts.get(a) + "' is given twice");
          throw new BadRegion("dotplot: " + what + " regions '" + texts.get(a) + "' and '" + texts.get(b)
              + "' overlap; each stretch may be plotted once");
        }
        if (r.record != s.record || s.from + s.length > r.from + r.length) reach = j;
      } else {
        reach = j;
      }
    }
  }

  /** START-END as two numbers, or null when the text is not a range. */
  private static long[] range(String t) {
    int dash = t.indexOf('-');
    if (dash <= 0 || dash == t.length() - 1) return null;
    String a = t.substring(0, dash).replace(",", ""), b = t.substring(dash + 1).replace(",", "");
    if (!a.chars().allMatch(Character::isDigit) || !b.chars().allMatch(Character::isDigit)) return null;
    if (a.length() > 18 || b.length() > 18) return new long[] {Long.MAX_VALUE, Long.MAX_VALUE};
    return new long[] {Long.parseLong(a), Long.parseLong(b)};
  }
}
