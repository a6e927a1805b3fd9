/** Stand-in until the inputs branch is merged: progress and errors on standard error, results on standard output. */
final class Console {
  static Console open() { return new Console(); }

  void progress(String text) {}

  void done() {}

  void result(String line) {
    System.out.println(line);
    System.out.flush();
  }

  void error(String line) {
    System.err.println(line);
    System.err.flush();
  }
}
