package tovrin.testkit;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Stream;

/** What tests of the command read back: a process's stream, a folder's entries. */
public final class Folders {
  private Folders() {}

  /** Every byte of a stream, or none when reading fails (a process's standard error, read beside it). */
  public static byte[] readAll(InputStream in) {
    try {
      return in.readAllBytes();
    } catch (IOException ex) {
      return new byte[0];
    }
  }

  /** The entries of a folder, sorted. */
  public static List<Path> list(Path dir) throws IOException {
    try (Stream<Path> s = Files.list(dir)) {
      return s.sorted().toList();
    }
  }
}
