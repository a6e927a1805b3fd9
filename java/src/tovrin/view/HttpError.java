package tovrin.view;

/**
 * A request answered with an error: its status and the one line of text the
 * answer carries ("dotplot: ..."). Every failure of a request becomes one of
 * these, in ViewServer's one place that answers them.
 */
final class HttpError extends Exception {
  private static final long serialVersionUID = 1L;
  final int status;

  HttpError(int status, String message) {
    super(message, null, false, false);
    this.status = status;
  }

  static HttpError badRequest(String message) {
    return new HttpError(400, message);
  }
}
