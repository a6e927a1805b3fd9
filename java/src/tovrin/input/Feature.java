package tovrin.input;

/**
 * One feature of an annotation track, in its record's coordinates (0-based,
 * end excluded, as BED has them): a gene, a repeat, a gap. BED's thick part and
 * blocks give a gene model; a plain feature is one block from start to end.
 */
public final class Feature {
  /** The record (first word of a FASTA header) the feature lies on. */
  public final String record;
  public final long start;
  public final long end;
  /** Shown where it fits; "" for none. */
  public final String name;
  /** '+', '-' or '.' for none. */
  public final char strand;
  /** 0xRRGGBB from BED's itemRgb, or -1 for the track's own colour. */
  public final int rgb;
  /** The thick (coding) part; thickStart == thickEnd for none. */
  public final long thickStart;
  public final long thickEnd;
  /** Block starts relative to start, and their sizes; one block start..end when the file gives none. */
  public final long[] blockStarts;
  public final long[] blockSizes;

  public Feature(String record, long start, long end, String name, char strand, int rgb, long thickStart,
      long thickEnd, long[] blockStarts, long[] blockSizes) {
    this.record = record;
    this.start = start;
    this.end = end;
    this.name = name;
    this.strand = strand;
    this.rgb = rgb;
    this.thickStart = thickStart;
    this.thickEnd = thickEnd;
    this.blockStarts = blockStarts;
    this.blockSizes = blockSizes;
  }

  /** A feature of one block, with no thick part. */
  public static Feature plain(String record, long start, long end, String name, char strand) {
    return new Feature(record, start, end, name, strand, -1, start, start, new long[] {0}, new long[] {end - start});
  }
}
