package tovrin.output;

import java.io.IOException;
import java.nio.channels.FileChannel;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.LinkedHashSet;
import java.util.Set;

/**
 * Keeps an exit of the JVM (Ctrl-C, SIGTERM, System.exit on another thread)
 * from leaving an output half done. The JVM runs its shutdown hooks while the
 * main thread goes on, so the temporary files of outputs not yet committed are
 * made and removed, and every commit (a rename, a write in place) is done,
 * under one lock that the hook takes too: an exit either waits for a commit
 * to end or comes before it, and then the commit never starts.
 */
final class ExitGuard {
  /** One step of a commit. */
  interface Step {
    void run() throws IOException;
  }

  private static final Object LOCK = new Object();
  private static final Set<Path> temporaries = new LinkedHashSet<>();
  private static boolean exiting;
  private static boolean hooked;

  private ExitGuard() {}

  /** Creates path (it must not exist) for writing; it is removed at exit until forget(path). */
  static FileChannel createTemporary(Path path) throws IOException {
    synchronized (LOCK) {
      hook();
      checkNotExiting();
      FileChannel ch = FileChannel.open(path, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE);
      temporaries.add(path);
      return ch;
    }
  }

  /** The temporary file is gone or renamed: nothing to remove at exit any more. */
  static void forget(Path path) {
    synchronized (LOCK) {
      temporaries.remove(path);
    }
  }

  /** Runs a commit step unless the JVM is exiting; an exit waits for it to end. */
  static void commit(Step step) throws IOException {
    synchronized (LOCK) {
      checkNotExiting();
      step.run();
    }
  }

  private static void checkNotExiting() throws IOException {
    if (exiting) throw new IOException("the command was stopped");
  }

  private static void hook() {
    if (hooked) return;
    hooked = true;
    try {
      Runtime.getRuntime().addShutdownHook(new Thread(ExitGuard::atExit, "dotplot-outputs"));
    } catch (IllegalStateException ex) {
      exiting = true;  // the JVM is exiting already
    }
  }

  private static void atExit() {
    synchronized (LOCK) {
      exiting = true;
      for (Path p : temporaries) {
        try {
          Files.deleteIfExists(p);
        } catch (IOException | RuntimeException ignored) {
          // nothing more can be done while the JVM ends
        }
      }
      temporaries.clear();
    }
  }
}
