package tovrin.cli;

import tovrin.input.InputException;
import tovrin.input.TempDir;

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
   * An output that is one of the other files named (an input, say) is refused:
   * writing it would destroy that file.
   */
  static Path check(String userPath, String... others) throws InputException {
    if (userPath.isEmpty()) throw new InputException("dotplot: an output file name is empty", 1);
    Path p = Paths.get(userPath);
    if (Files.isDirectory(p)) throw new InputException("dotplot: cannot write '" + userPath + "': it is a folder", 1);
    for (String o : others) {
      if (o == null || o.equals("-")) continue;
      try {
        Path other = Paths.get(o);
        if (p.toAbsolutePath().normalize().equals(other.toAbsolutePath().normalize())
            || Files.exists(p) && Files.isSameFile(p, other))
          throw new InputException("dotplot: will not write '" + userPath + "': it is also '" + o
              + "' on the command line", 1);
      } catch (IOException | RuntimeException ex) {
        // an other file that cannot be looked at is not this one
      }
    }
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
