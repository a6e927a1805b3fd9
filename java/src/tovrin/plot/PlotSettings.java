package tovrin.plot;

import java.util.List;
import tovrin.input.TrackReader;

/**
 * What stays fixed for every plot of a Plotter: the k-mer length, the step
 * between looked-up query positions and thinning (the k-mer length is one for
 * the whole process), where the working files go, whom to tell of progress, the
 * annotation tracks read with the inputs, the records every plot leaves out, and
 * the threads and the memory a plot may use.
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
   * them. 0 for as many as the memory budget can plot (PartPlan.mostSourceBases:
   * MAX_PARTS parts of the size the budget allows); a host (or the command, given
   * --source-region) that plots only regions of a larger file lifts it, and the
   * regions alone must then fit.
   */
  public long maxSourceBases;
  /** Most bases one query record may hold, likewise (a region of a longer one may still be plotted). */
  public long maxQueryRecordBases = PlotSize.MAX_QUERY;
  /** The longer side of a plot in pixels when no scale is given (the command's --size). */
  public long side = Plotter.TARGET_SIDE;
  /** Folder in which the temporary folder is made; null for java.io.tmpdir. */
  public String tmp;
  public Progress progress = what -> {};
  /** Worker threads; 0 for one per core. The counts are the same for every number. */
  public int threads;
  /**
   * Bytes the whole process may use, native memory and the JVM together; 0 for
   * three quarters of physical memory. A plot that cannot fit is refused.
   */
  public long memory;
  /**
   * Keep the source indexes after a plot, for a next plot of the same source
   * segments at the same scale (a pan along the query axis, say), as long as every
   * part fits in memory at once; freed by the next plot that needs others or by
   * Plotter.close(). Off: each index is freed as soon as its part is done.
   */
  public boolean keepIndexes;
  /** Most bases of a source part; 0 for the plan's own choice. For tests and benchmarks. */
  public long partBases;
  /** One-line notes for the user (the plan of a plot); the command shows them with --verbose. */
  public Progress notes = what -> {};
  /**
   * Asked between engine calls, on the computing thread: true abandons the plot
   * being computed (Plotter.plot then throws PlotStopped). A host that computes
   * views for someone who has moved on sets it (the viewer's newest view wins).
   */
  public java.util.function.BooleanSupplier stop = () -> false;
  /** Annotation track files (BED or GFF3, plain or gzip) of the source and of the query, read by Plotter.open. */
  public List<String> sourceTracks = List.of();
  public List<String> queryTracks = List.of();
  /** The GFF3 feature types read from the tracks. */
  public List<String> trackTypes = TrackReader.DEFAULT_TYPES;
  /** Note runs of N in the records (Record.gaps) so that they are shaded; off leaves every gaps list empty. */
  public boolean gaps = true;
  /**
   * Records shorter than this are left out of every plot of whole files, as if
   * they were not there; regions named explicitly are plotted whatever their
   * record's length.
   */
  public long minLength = 0;

  /** The settings as the command line gives them, "k=32, step 10" or "k=20, thinned". */
  public String describe() {
    return "k=" + k + (thinned ? ", thinned" : ", step " + step);
  }
}
