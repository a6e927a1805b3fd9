package tovrin.cli;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.lang.reflect.Field;
import java.nio.charset.StandardCharsets;
import tovrin.input.InputException;
import tovrin.input.TempDir;

/**
 * The command's console. The engine writes its own lines to the process's
 * standard output, which bin/dotplot sends to a log file or /dev/null; the
 * launcher keeps the user's real standard output open on another descriptor
 * and names it in the property tovrin.stdout.fd, so result lines go there,
 * and so does an output named '-' (the result line then goes to standard
 * error). Error lines go to standard error. When the launcher finds standard
 * error to be a terminal (property tovrin.progress=1), one progress line is
 * shown there, rewritten in place and cleared before any other line and at
 * the end.
 */
final class Console {
  /** Widest progress text written; a longer one would wrap and no longer be rewritten in place. */
  static final int WIDTH = 79;
  /** Least time between two progress writes, in milliseconds. */
  static final long INTERVAL = 100;

  private final OutputStream out;
  private final PrintStream err;
  private final boolean tty;
  private boolean resultsToErr;  // standard output takes an output
  private boolean shown;      // a progress line is on the screen
  private long lastWrite;
  private String lastText = "";

  Console(OutputStream out, PrintStream err, boolean tty) {
    this.out = out;
    this.err = err;
    this.tty = tty;
  }

  /** The console bin/dotplot set up, or this JVM's stdout and stderr when run without it. */
  static Console open() {
    OutputStream out = System.out;
    String fd = System.getProperty("tovrin.stdout.fd");
    if (fd != null && fd.matches("[0-9]{1,9}")) {
      FileOutputStream stream = descriptor(Integer.parseInt(fd));
      if (stream != null) out = stream;  // unbuffered and raw, so that a failed write tells why
    }
    PrintStream err = new PrintStream(new FileOutputStream(FileDescriptor.err), true, StandardCharsets.UTF_8);
    Console c = new Console(out, err, "1".equals(System.getProperty("tovrin.progress")));
    if (c.tty) Runtime.getRuntime().addShutdownHook(new Thread(c::done, "dotplot-console"));
    return c;
  }

  /**
   * A stream on descriptor fd itself. Reopening /dev/fd/N would not do: for a
   * file the new description has an offset of its own, so the shell's next
   * write to the same file would overwrite our lines. Java makes no
   * FileDescriptor from a number, so its field is set, which the launcher
   * allows with --add-opens java.base/java.io=ALL-UNNAMED.
   */
  static FileOutputStream descriptor(int fd) {
    try {
      FileDescriptor d = new FileDescriptor();
      Field f = FileDescriptor.class.getDeclaredField("fd");
      f.setAccessible(true);
      f.setInt(d, fd);
      if (!d.valid()) return null;
      return new FileOutputStream(d);
    } catch (ReflectiveOperationException | RuntimeException ex) {
      try {
        return new FileOutputStream("/dev/fd/" + fd, true);  // a second best that still reaches the user
      } catch (IOException | RuntimeException ex2) {
        return null;
      }
    }
  }

  /** Shows text as the progress line (on a terminal only, at most every INTERVAL ms). */
  synchronized void progress(String text) {
    if (!tty) return;
    long now = System.nanoTime() / 1_000_000;
    if (shown && now - lastWrite < INTERVAL && !isNewStep(text)) return;
    String t = text.length() > WIDTH ? text.substring(0, WIDTH) : text;
    err.print("\r" + t + "\033[K");
    err.flush();
    shown = true;
    lastWrite = now;
    lastText = text;
  }

  /** A new step (its text up to the first digit differs) is shown at once, counters are throttled. */
  private boolean isNewStep(String text) {
    return !stem(text).equals(stem(lastText));
  }

  private static String stem(String s) {
    int i = 0;
    while (i < s.length() && !Character.isDigit(s.charAt(i))) ++i;
    return s.substring(0, i);
  }

  /** Clears the progress line. */
  synchronized void done() {
    if (!shown) return;
    err.print("\r\033[K");
    err.flush();
    shown = false;
  }

  /** The user's standard output, for an output named '-'. */
  OutputStream standardOutput() { return out; }

  /** Result lines go to standard error from now on: standard output takes an output. */
  synchronized void resultsOnStandardError() { resultsToErr = true; }

  /** One line for the user on standard output; a line that cannot be written is a failure. */
  synchronized void result(String line) throws InputException {
    done();
    say(line + "\n");
  }

  /**
   * A note for the user (with --verbose) on standard output, where the engine's
   * own lines also go; one that cannot be written is dropped (the result line
   * after it says why).
   */
  synchronized void note(String line) {
    try {
      result(line);
    } catch (InputException ex) {
      // reported with the result line
    }
  }

  /** Text of several lines (the usage) on standard output, as it is. */
  synchronized void help(String text) throws InputException {
    done();
    say(text);
  }

  private void say(String text) throws InputException {
    OutputStream to = resultsToErr ? err : out;
    try {
      to.write(text.getBytes(StandardCharsets.UTF_8));
      to.flush();
      if (to instanceof PrintStream && ((PrintStream) to).checkError()) throw new IOException("write error");
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot write to " + (resultsToErr ? "standard error" : "standard output")
          + ": " + TempDir.reason(ex), 1);
    }
  }

  /** One line for the user on standard error. */
  synchronized void error(String line) {
    done();
    err.println(line);
    err.flush();
  }
}
