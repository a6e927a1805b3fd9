package tovrin.output;

import java.io.IOException;
import tovrin.input.InputException;

/**
 * A write to an output that failed; the message is the whole line for the
 * user, naming the output ("dotplot: cannot write 't.tsv': No space left on
 * device"). Thrown by the streams of PendingOutput, which must be
 * IOExceptions, so that a caller writing several outputs reports the one that
 * failed, not the one it happens to be working on.
 */
public final class OutputFailure extends IOException {
  private static final long serialVersionUID = 1L;

  OutputFailure(String line, Throwable cause) {
    super(line, cause);
  }

  /** The one line for any failure while writing outputs: an OutputFailure's own, else a generic one. */
  public static InputException asInput(IOException ex) {
    if (ex instanceof OutputFailure) return new InputException(ex.getMessage(), 1);
    return new InputException("dotplot: failed while writing the outputs: " + tovrin.input.TempDir.reason(ex), 1);
  }
}
