/** Stand-in until the inputs branch is merged: an input refused, with its one-line message and exit status. */
final class InputException extends Exception {
  private static final long serialVersionUID = 1L;
  private final int mStatus;

  InputException(String message, int status) {
    super(message);
    mStatus = status;
  }

  int status() { return mStatus; }
}
