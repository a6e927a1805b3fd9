package tovrin.plot;

/**
 * Thrown by Plotter.plot when PlotSettings.stop asked it to give up: the plot
 * was abandoned between two engine calls (an engine call itself cannot be
 * interrupted), and nothing of it is returned.
 */
public final class PlotStopped extends RuntimeException {
  private static final long serialVersionUID = 1L;

  public PlotStopped() {
    super("the plot was stopped", null, false, false);
  }
}
