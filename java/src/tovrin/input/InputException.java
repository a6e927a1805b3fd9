package tovrin.input;

/**
 * A failure the command reports as one line, never as a stack trace.
 * The message is the whole line the user sees ("dotplot: ..."); the status is
 * the exit code: 1 for an input or output that cannot be used, 2 for a bad
 * command line.
 */
public final class InputException extends Exception {
  private static final long serialVersionUID = 1L;
  private final int status;

  public InputException(String message, int status) {
    super(message);
    this.status = status;
  }

  public int status() { return status; }
}
