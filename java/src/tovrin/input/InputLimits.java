package tovrin.input;

/**
 * How many bases an input may hold, checked while it is copied so that a copy
 * stops as soon as it can no longer be plotted (a small gzip file can expand to
 * far more than any plot takes). Each limit comes with the words that say why
 * and what to do instead, for the refusal line.
 */
public final class InputLimits {
  /** No limit at all. */
  public static final InputLimits NONE = new InputLimits(Long.MAX_VALUE, "", Long.MAX_VALUE, "");

  /** Most bases the whole input may hold. */
  public final long totalBases;
  /** Ends "holds more than N bases, ..." for the whole input: "more than the engine can index; ...". */
  public final String totalWhy;
  /** Most bases one record may hold. */
  public final long recordBases;
  /** The same for one record. */
  public final String recordWhy;

  public InputLimits(long totalBases, String totalWhy, long recordBases, String recordWhy) {
    this.totalBases = totalBases;
    this.totalWhy = totalWhy;
    this.recordBases = recordBases;
    this.recordWhy = recordWhy;
  }
}
