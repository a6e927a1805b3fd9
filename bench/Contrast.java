import java.util.List;
import tovrin.plot.AxisLayout;
import tovrin.plot.Plot;
import tovrin.plot.PlotGrid;
import tovrin.plot.PlotSettings;
import tovrin.plot.Plotter;
import tovrin.render.MatrixImage;

/**
 * The synteny diagonal's contrast in the matrix image of a whole-genome pair
 * whose records are named alike (bench_simulate_human's): the mean ink of the
 * cells within 2 pixels of the diagonal of each record against its namesake,
 * over the mean ink of the cells between two differently named records; ink is
 * 1 - (r + g + b) / 765, 0 for an empty cell. For the counts and the enrichment
 * colouring of the one plot at the default scale (as the command draws it):
 * Contrast source.fa query.fa
 */
public final class Contrast {
  public static void main(String[] args) throws Exception {
    try (Plotter p = Plotter.open(args[0], args[1], new PlotSettings())) {
      Plot plot = p.plot(List.of(), List.of(), 0, false);
      PlotGrid g = plot.drawn();
      boolean spread = Math.max(1, 600 / Math.max(g.width, g.height)) == 1;
      System.out.printf("%d x %d pixels of %d bases%n", g.width, g.height, g.scale);
      for (boolean enrichment : new boolean[] {false, true}) {
        int[] argb = MatrixImage.of(g, enrichment, spread).argb;
        double diag = 0, back = 0;
        long nd = 0, nb = 0;
        for (AxisLayout.Band s : plot.sourceLayout.bands)
          for (AxisLayout.Band q : plot.queryLayout.bands) {
            boolean same = s.label().equals(q.label());
            for (int y = q.pixelStart; y < q.pixelStart + q.pixels; ++y)
              for (int x = s.pixelStart; x < s.pixelStart + s.pixels; ++x) {
                double ink = ink(argb[y * g.width + x]);
                if (!same) {
                  back += ink;
                  ++nb;
                } else if (Math.abs(y - (q.pixelStart + (double) (x - s.pixelStart) * q.pixels / s.pixels)) <= 2) {
                  diag += ink;
                  ++nd;
                }
              }
          }
        System.out.printf("%-10s diagonal %.4f (%d cells), background %.4f (%d cells), contrast %.2f%n",
            enrichment ? "enrichment" : "counts", diag / nd, nd, back / nb, nb, (diag / nd) / (back / nb));
      }
    }
  }

  static double ink(int argb) {
    if (argb >>> 24 == 0) return 0;
    return 1 - ((argb >> 16 & 0xff) + (argb >> 8 & 0xff) + (argb & 0xff)) / 765.0;
  }
}
