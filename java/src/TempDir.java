import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Comparator;
import java.util.stream.Stream;

/** Stand-in until the inputs branch is merged: a private temporary folder removed on close. */
final class TempDir implements AutoCloseable {
  private final Path mPath;

  private TempDir(Path p) { mPath = p; }

  static TempDir create(String parentOrNull) throws InputException {
    try {
      Path parent = Paths.get(parentOrNull != null ? parentOrNull : System.getProperty("java.io.tmpdir"));
      return new TempDir(Files.createTempDirectory(parent, "dotplot"));
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot make a temporary folder: " + ex.getMessage(), 1);
    }
  }

  Path path() { return mPath; }

  Path newFile(String prefix, String suffix) throws InputException {
    try {
      return Files.createTempFile(mPath, prefix, suffix);
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot write in the temporary folder: " + ex.getMessage(), 1);
    }
  }

  @Override
  public void close() {
    try (Stream<Path> s = Files.walk(mPath)) {
      s.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
    } catch (IOException ex) {
      // nothing left to do about a folder that cannot be listed
    }
  }
}
