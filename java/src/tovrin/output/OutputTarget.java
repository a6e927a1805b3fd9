package tovrin.output;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ThreadLocalRandom;
import tovrin.input.InputException;
import tovrin.input.TempDir;

/**
 * One output of the command (a picture, a table, an export): resolved and
 * checked before any work, so that a long run never ends in "cannot write",
 * and written after, so that a failure never damages what was there.
 *
 * <pre>
 *   OutputTarget t = OutputTarget.check("plot.svg", "source.fa");  // refusals are InputExceptions
 *   ... the long work ...
 *   t.write(bytes);                                  // all at once; or streamed:
 *   try (PendingOutput w = t.open()) {
 *     ... write to w ...
 *     w.commit();                                    // unless committed, close() discards it
 *   } catch (IOException ex) {
 *     throw OutputFailure.asInput(ex);               // the line names the output that failed
 *   }
 * </pre>
 * A run with several outputs checks them through one Outputs, which keeps
 * two outputs from being one file or both standard output, and knows where
 * the user's standard output is:
 * <pre>
 *   Outputs outs = new Outputs(stdout).avoid(source, query);
 *   OutputTarget png = outs.check(pngName), svg = outs.check(svgName);
 * </pre>
 * and opens them all, writes them all, then commits them all, so that a
 * failure in one leaves every regular file as it was. What a path names
 * decides how it is written (Kind); a folder, a block device and other
 * special files are refused. Ctrl-C or SIGTERM never leaves a temporary file
 * or a half-written regular file (ExitGuard).
 */
public final class OutputTarget {
  /** How an output is written. */
  public enum Kind {
    /**
     * A regular file, new or existing, also through symbolic links: written to
     * a temporary name in the resolved file's folder and renamed over it, so
     * that the previous file survives any failure and a link stays a link. The
     * owner and mode of a previous file are kept.
     */
    REPLACED,
    /**
     * A regular file with several hard links, or in a folder the command cannot
     * write: a rename would split the links or is impossible, so the file is
     * written in place once the whole output is in memory, after room for it
     * has been taken.
     */
    IN_PLACE,
    /** A character device, FIFO or socket: written directly, never unlinked. */
    STREAM,
    /** The user's standard output ('-', /dev/stdout, /dev/fd/1, /proc/self/fd/1). */
    STANDARD_OUTPUT
  }

  /** The names that mean the user's standard output. */
  public static final List<String> STANDARD_OUTPUT_NAMES = List.of("-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1");

  private static final int S_IFMT = 0170000, S_IFREG = 0100000, S_IFDIR = 0040000, S_IFCHR = 0020000,
      S_IFBLK = 0060000, S_IFIFO = 0010000, S_IFSOCK = 0140000;
  /** Links followed before giving up, as the kernel does. */
  private static final int MAX_LINKS = 40;

  /** The name as the user gave it. */
  public final String name;
  public final Kind kind;
  /** The file written: the path with every symbolic link resolved; null for standard output. */
  public final Path path;
  final boolean socket;
  final OutputStream standardOutput;

  private OutputTarget(String name, Kind kind, Path path, boolean socket, OutputStream standardOutput) {
    this.name = name;
    this.kind = kind;
    this.path = path;
    this.socket = socket;
    this.standardOutput = standardOutput;
  }

  /** Checks one output that must be none of others (inputs, say); '-' is refused: there is no standard output. */
  public static OutputTarget check(String userPath, String... others) throws InputException {
    return new Outputs(null).avoid(others).check(userPath);
  }

  public boolean isStandardOutput() { return kind == Kind.STANDARD_OUTPUT; }

  /** How a result line names it: the user's name, or "standard output". */
  public String shownAs() { return isStandardOutput() ? "standard output" : name; }

  /** How an error line names it. */
  String label() { return isStandardOutput() ? "standard output" : "'" + name + "'"; }

  /** Starts writing; what is written counts only once committed. */
  public PendingOutput open() throws OutputFailure {
    switch (kind) {
      case REPLACED: return ReplacingOutput.open(this);
      case IN_PLACE: return new InPlaceOutput(this);
      case STREAM: return DirectOutput.open(this);
      default: return DirectOutput.of(this, standardOutput);
    }
  }

  /** Writes data as the whole output. */
  public void write(byte[] data) throws InputException {
    try (PendingOutput w = open()) {
      w.write(data);
      w.commit();
    } catch (IOException ex) {
      throw OutputFailure.asInput(ex);
    }
  }

  static boolean isStandardOutputName(String name) {
    return STANDARD_OUTPUT_NAMES.contains(name) || name.startsWith("/") && (STANDARD_OUTPUT_NAMES.contains(
        Paths.get(name).normalize().toString()) || name.equals("/proc/" + ProcessHandle.current().pid() + "/fd/1"));
  }

  /** What userPath names, and whether it can be written; standard output is told by name alone. */
  static OutputTarget resolve(String name, OutputStream standardOutput) throws InputException {
    if (name.isEmpty()) throw new InputException("dotplot: an output file name is empty", 1);
    try {
      if (isStandardOutputName(name)) return new OutputTarget(name, Kind.STANDARD_OUTPUT, null, false, standardOutput);
      return resolvePath(name, followLinks(Paths.get(name).toAbsolutePath()));
    } catch (InvalidPathException ex) {
      throw cannot(name, "its name cannot be used in this locale");
    } catch (IOException ex) {
      throw cannot(name, TempDir.reason(ex));
    }
  }

  private static OutputTarget resolvePath(String name, Path target) throws InputException, IOException {
    Map<String, Object> a = null;
    try {
      a = Files.readAttributes(target, "unix:mode,nlink");
    } catch (IOException ex) {
      if (Files.exists(target)) throw ex;  // else a new file, or a file in the way of its folder (below)
    }
    if (a == null) return newFile(name, target);
    switch ((Integer) a.get("mode") & S_IFMT) {
      case S_IFDIR:
        throw cannot(name, "it is a folder");
      case S_IFBLK:
        throw new InputException("dotplot: will not write '" + name + "': it is a block device", 1);
      case S_IFCHR: case S_IFIFO:
        if (!Files.isWritable(target)) throw cannot(name, "permission denied");
        return new OutputTarget(name, Kind.STREAM, target, false, null);
      case S_IFSOCK:
        return new OutputTarget(name, Kind.STREAM, target, true, null);
      case S_IFREG:
        break;
      default:
        throw new InputException("dotplot: will not write '" + name + "': it is a special file", 1);
    }
    if (!Files.isWritable(target)) throw cannot(name, "permission denied");
    boolean replace = (Integer) a.get("nlink") == 1 && canCreateIn(target);
    return new OutputTarget(name, replace ? Kind.REPLACED : Kind.IN_PLACE, target, false, null);
  }

  private static OutputTarget newFile(String name, Path target) throws InputException {
    try {
      Files.createDirectories(target.getParent());
    } catch (IOException | RuntimeException ex) {
      throw cannot(name, "cannot make its folder (" + TempDir.reason(ex) + ")");
    }
    try {
      probe(target);
    } catch (IOException ex) {
      throw cannot(name, TempDir.reason(ex));
    }
    return new OutputTarget(name, Kind.REPLACED, target, false, null);
  }

  private static boolean canCreateIn(Path target) {
    try {
      probe(target);
      return true;
    } catch (IOException ex) {
      return false;
    }
  }

  /** Proves that a temporary file for target can be made beside it. */
  private static void probe(Path target) throws IOException {
    Path tmp = temporaryName(target);
    ExitGuard.createTemporary(tmp).close();
    Files.delete(tmp);
    ExitGuard.forget(tmp);
  }

  /**
   * Follows the symbolic links at the end of p (those in its folders the
   * system follows) to the file they name, existing or not, so that it is that
   * file which is replaced and the links stay. The links of /proc/PID/fd are
   * no names but open files, which only the system can follow.
   */
  static Path followLinks(Path p) throws IOException {
    Path t = p;
    for (int hops = 0; Files.isSymbolicLink(t); ++hops) {
      Path dir = t.getParent();
      if (isUnderProc(dir)) return Files.isRegularFile(t) ? t.toRealPath() : t;
      if (hops == MAX_LINKS) throw new FileSystemException(p.toString(), null, "too many levels of symbolic links");
      t = dir.resolve(Files.readSymbolicLink(t));
    }
    return t;
  }

  private static boolean isUnderProc(Path dir) {
    try {
      return dir.toRealPath().startsWith("/proc");
    } catch (IOException | RuntimeException ex) {
      return false;
    }
  }

  /**
   * The path to compare with other files named on the command line: an
   * existing file's real path, else its real folder and its name.
   */
  static Path canonical(Path p) {
    try {
      Path t = followLinks(p.toAbsolutePath());
      if (Files.exists(t)) return t.toRealPath();
      return t.getParent().toRealPath().resolve(t.getFileName());
    } catch (IOException | RuntimeException ex) {
      return p.toAbsolutePath().normalize();
    }
  }

  /** Whether this output would write the file named other (an input, another output). */
  boolean isSameFileAs(String other) {
    if (path == null || other == null) return false;
    Path o;
    try {
      o = Paths.get(other);
    } catch (InvalidPathException ex) {
      return false;
    }
    try {
      if (Files.exists(path) && Files.exists(o) && Files.isSameFile(path, o)) return true;
    } catch (IOException | RuntimeException ex) {
      // compared by name below
    }
    return canonical(path).equals(canonical(o));
  }

  /**
   * A new name beside target: hidden, showing whose it is, unique. The
   * target's name is cut to 100 bytes so that the result stays a legal name.
   */
  static Path temporaryName(Path target) {
    String base = target.getFileName().toString();
    int end = 0, bytes = 0;
    while (end < base.length()) {
      int cp = base.codePointAt(end);
      int n = new String(Character.toChars(cp)).getBytes(StandardCharsets.UTF_8).length;
      if (bytes + n > 100) break;
      bytes += n;
      end += Character.charCount(cp);
    }
    String random = Long.toHexString(ThreadLocalRandom.current().nextLong() >>> 1);
    return target.resolveSibling("." + base.substring(0, end) + ".dotplot-" + random + ".tmp");
  }

  static InputException cannot(String name, String why) {
    return new InputException("dotplot: cannot write '" + name + "': " + why, 1);
  }
}
