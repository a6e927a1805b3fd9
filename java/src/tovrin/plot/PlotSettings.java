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
  /** The longer side of a plot in pixels when no scale is given (the command's --size). */
  public long side = Plotter.TARGET_SIDE;
  /** Folder in which the temporary folder is made; null for java.io.tmpdir. */
  public String tmp;
  public Progress progress = what -> {};

  /** The settings as the command line gives them, "k=32, step 10" or "k=20, thinned". */
  public String describe() {
    return "k=" + k + (thinned ? ", thinned" : ", step " + step);
  }
}
