package tovrin.cli;

import java.nio.file.InvalidPathException;
import tovrin.input.FastaInput;
import tovrin.input.InputException;

/**
 * Runs the command so that whatever goes wrong ends as one line on standard
 * error and a non-zero exit status, never as a Java stack trace.
 */
final class TopLevel {
  /** The command's work; returns the exit status. */
  interface Body {
    int run() throws Exception;
  }

  private TopLevel() {}

  static int run(Console console, Body body) {
    // A failure on another thread (a shutdown hook, a library thread) must not print a trace either.
    Thread.setDefaultUncaughtExceptionHandler((t, ex) -> console.error(describe(ex)));
    try {
      return body.run();
    } catch (InputException ex) {
      console.error(ex.getMessage());
      return ex.status();
    } catch (Throwable ex) {
      console.error(describe(ex));
      return 1;
    } finally {
      console.done();
    }
  }

  /** The one line for a failure nobody expected. */
  static String describe(Throwable ex) {
    if (ex instanceof InputException) return ex.getMessage();
    if (ex instanceof OutOfMemoryError)
      return "dotplot: out of memory; choose a larger --scale, or give Java more memory"
          + " (TOVRIN_JAVA_OPTIONS=-Xmx16g bin/dotplot ...)";
    if (ex instanceof StackOverflowError) return "dotplot: failed: stack overflow";
    if (ex instanceof InvalidPathException)
      return "dotplot: cannot use the file name '" + ((InvalidPathException) ex).getInput() + "': "
          + FastaInput.unnamable((InvalidPathException) ex);
    String m = ex.getMessage();
    String what = ex.getClass().getSimpleName();
    return "dotplot: failed: " + (m == null || m.isBlank() ? what : what + ": " + oneLine(m));
  }

  private static String oneLine(String s) {
    int nl = s.indexOf('\n');
    return (nl >= 0 ? s.substring(0, nl) : s).strip();
  }
}
