package tovrin.input;

import java.util.List;

/** An annotation track as read from one file: its features, in file order. */
public final class Track {
  /** What the track is called on the plot: its file name. */
  public final String label;
  public final List<Feature> features;
  /** Lines naming records that are not in the plotted file, left out. */
  public final int skipped;

  public Track(String label, List<Feature> features, int skipped) {
    this.label = label;
    this.features = List.copyOf(features);
    this.skipped = skipped;
  }
}
