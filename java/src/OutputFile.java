import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/** An output the command will write, checked before any work so that a long run never ends in "cannot write". */
final class OutputFile {
  private OutputFile() {}

  /**
   * Makes the folders of userPath as needed and proves it can be written: an
   * existing file must be writable; a new one is created and removed again.
   */
  static Path check(String userPath) throws InputException {
    if (userPath.isEmpty()) throw new InputException("dotplot: an output file name is empty", 1);
    Path p = Paths.get(userPath);
    if (Files.isDirectory(p)) throw new InputException("dotplot: cannot write '" + userPath + "': it is a folder", 1);
    Path parent = p.toAbsolutePath().getParent();
    try {
      if (parent != null) Files.createDirectories(parent);
    } catch (IOException | RuntimeException ex) {
      throw new InputException("dotplot: cannot write '" + userPath + "': cannot make its folder ("
          + TempDir.reason(ex) + ")", 1);
    }
    if (Files.exists(p)) {
      if (!Files.isWritable(p)) throw new InputException("dotplot: cannot write '" + userPath + "': permission denied", 1);
      return p;
    }
    try {
      Files.createFile(p);
      Files.delete(p);
    } catch (IOException | RuntimeException ex) {
      throw new InputException("dotplot: cannot write '" + userPath + "': " + TempDir.reason(ex), 1);
    }
    return p;
  }
}
