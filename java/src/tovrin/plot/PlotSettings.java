package tovrin.plot;

/**
 * What stays fixed for every plot of a Plotter: the k-mer length, the step
 * between looked-up query positions and thinning (the k-mer length is one for
 * the whole process), where the working files go, and whom to tell of progress.
 */
public final class PlotSettings {
  /** Reports what is being done, in a few words; called often, from the computing thread. */
  public interface Progress {
    void report(String what);
  }

  /** k-mer length, 1 to 32. */
  public int k = 32;
  /** Look up every step-th query position (ignored when thinned). */
  public int step = 10;
  /** Index and look up only k-mers whose value is a multiple of 11. */
  public boolean thinned;
  /**
   * Most bases the source file may hold: reading it stops as soon as it passes
   * them. The engine indexes at most MAX_AXIS; a host (or the command, given
   * --source-region) that plots only regions of a larger file lifts it, and
   * the regions alone must then fit.
   */
  public long maxSourceBases = Plotter.MAX_AXIS;
  /** Most bases one query record may hold, likewise (a region of a longer one may still be plotted). */
  public long maxQueryRecordBases = PlotSize.MAX_QUERY;
  /** Folder in which the temporary folder is made; null for java.io.tmpdir. */
  public String tmp;
  public Progress progress = what -> {};

  /** The settings as the command line gives them, "k=32, step 10" or "k=20, thinned". */
  public String describe() {
    return "k=" + k + (thinned ? ", thinned" : ", step " + step);
  }
}
