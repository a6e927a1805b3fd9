package tovrin.render;

import tovrin.plot.Axis;
import tovrin.plot.PlotGrid;

import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;

/**
 * Writes the hit counts of a plot as one line per non-empty cell, a cell being
 * one pixel restricted to one source record and one query record: the records'
 * names and the pixel's range of bases in each (0-based, end excluded, clipped
 * to the record or region). Query records in the order given, then rows, then
 * source records and columns, whatever order the picture uses.
 */
public final class TsvWriter {
  public static final String HEADER = "source\tsource_start\tsource_end\tquery\tquery_start\tquery_end\tforward\treverse";

  private TsvWriter() {}

  /** Writes the table to out, which stays open; returns the number of lines written after the header. */
  public static long write(PlotGrid g, Axis source, Axis query, OutputStream out) throws IOException {
    long lines = 0;
    Writer w = new OutputStreamWriter(out, StandardCharsets.UTF_8);
    StringBuilder b = new StringBuilder(1 << 16);
    b.append(HEADER).append('\n');
    for (Axis.Segment q : query.segments) {
      for (int r = 0; r < q.pixels; ++r) {
        int base = (q.pixelStart + r) * g.width;
        long qStart = q.from + (long) r * g.scale, qEnd = Math.min(qStart + g.scale, q.from + q.length);
        for (Axis.Segment s : source.segments) {
          for (int c = 0; c < s.pixels; ++c) {
            long f = g.forward[base + s.pixelStart + c], rv = g.reverse[base + s.pixelStart + c];
            if (f == 0 && rv == 0) continue;
            long sStart = s.from + (long) c * g.scale, sEnd = Math.min(sStart + g.scale, s.from + s.length);
            b.append(s.name()).append('\t').append(sStart).append('\t').append(sEnd).append('\t')
                .append(q.name()).append('\t').append(qStart).append('\t').append(qEnd).append('\t')
                .append(f).append('\t').append(rv).append('\n');
            ++lines;
            if (b.length() > (1 << 16) - 512) {
              w.append(b);
              b.setLength(0);
            }
          }
        }
      }
    }
    w.append(b);
    w.flush();
    return lines;
  }
}
