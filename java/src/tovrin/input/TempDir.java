package tovrin.input;

import java.io.IOException;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;

/**
 * A temporary folder "dotplot-*" for the command's working files, removed on
 * close and, failing that, by a shutdown hook at JVM exit (a failure, Ctrl-C,
 * SIGTERM). A run killed outright cannot clean up after itself, so every live
 * folder holds a locked file ".lock": the next run in the same parent removes
 * the folders whose lock nobody holds any more (their owner is gone).
 */
public final class TempDir implements AutoCloseable {
  public static final String PREFIX = "dotplot-";
  public static final String LOCK = ".lock";

  private static final Set<TempDir> open = new LinkedHashSet<>();
  private static boolean hookAdded;

  private final Path path;
  private final FileChannel lockChannel;
  private final FileLock lock;
  private boolean closed;

  private TempDir(Path path, FileChannel lockChannel, FileLock lock) {
    this.path = path;
    this.lockChannel = lockChannel;
    this.lock = lock;
  }

  /** Makes a new folder in parentOrNull, or in java.io.tmpdir when it is null. */
  public static TempDir create(String parentOrNull) throws InputException {
    String parentName = parentOrNull != null ? parentOrNull : System.getProperty("java.io.tmpdir", "/tmp");
    Path parent = Paths.get(parentName);
    if (!Files.isDirectory(parent))
      throw new InputException("dotplot: temporary folder '" + parentName + "' "
          + (Files.exists(parent) ? "is not a folder" : "does not exist") + hint(parentOrNull), 1);
    removeAbandoned(parent);
    Path dir = null;
    try {
      dir = Files.createTempDirectory(parent, PREFIX);
      // Locked under a name no sweeper looks at, then renamed: a sweeper never
      // sees an unlocked ".lock" of a live folder.
      Path fresh = dir.resolve(LOCK + "-new");
      FileChannel ch = FileChannel.open(fresh, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE);
      FileLock l;
      try {
        l = ch.lock();
        Files.move(fresh, dir.resolve(LOCK), StandardCopyOption.ATOMIC_MOVE);
      } catch (IOException | RuntimeException ex) {
        ch.close();
        throw ex;
      }
      TempDir t = new TempDir(dir, ch, l);
      register(t);
      return t;
    } catch (IOException | RuntimeException ex) {
      if (dir != null) deleteTree(dir);
      throw new InputException("dotplot: cannot make a temporary folder in '" + parentName + "': "
          + reason(ex) + hint(parentOrNull), 1);
    }
  }

  private static String hint(String parentOrNull) {
    return parentOrNull == null ? " (choose another with --tmp DIR)" : "";
  }

  /** The folder itself. */
  public Path path() { return path; }

  /** A new empty file in the folder, named prefix + something unique + suffix. */
  public Path newFile(String prefix, String suffix) throws InputException {
    synchronized (TempDir.class) {
      if (closed) throw new InputException("dotplot: the temporary folder '" + path + "' is already removed", 1);
    }
    try {
      return Files.createTempFile(path, prefix, suffix);
    } catch (IOException | RuntimeException ex) {
      throw new InputException("dotplot: cannot make a file in the temporary folder '" + path + "': "
          + reason(ex), 1);
    }
  }

  /** Removes the folder and everything in it; a second call does nothing. */
  @Override
  public void close() {
    synchronized (TempDir.class) {
      if (closed) return;
      closed = true;
      open.remove(this);
    }
    deleteContents(path, LOCK);
    try {
      lock.release();
    } catch (IOException | RuntimeException ignored) {
      // closing the channel below releases it all the same
    }
    try {
      lockChannel.close();
    } catch (IOException ignored) {
      // nothing more can be done; the file goes below
    }
    deleteTree(path);
  }

  private static synchronized void register(TempDir t) {
    open.add(t);
    if (hookAdded) return;
    hookAdded = true;
    Runtime.getRuntime().addShutdownHook(new Thread(TempDir::closeAll, "dotplot-cleanup"));
  }

  /** Closes every folder still open: the shutdown hook. */
  static void closeAll() {
    List<TempDir> left;
    synchronized (TempDir.class) {
      left = new ArrayList<>(open);
    }
    for (TempDir t : left) t.close();
  }

  /** Removes the folders PREFIX* of parent whose lock no running process holds. */
  public static void removeAbandoned(Path parent) {
    try (DirectoryStream<Path> s = Files.newDirectoryStream(parent, PREFIX + "*")) {
      for (Path d : s) {
        Path lockFile = d.resolve(LOCK);
        // This JVM's own folders are never opened here: closing any descriptor of
        // a file drops the process's locks on it, so the probe would unlock them.
        if (isOwn(d) || !Files.isDirectory(d, LinkOption.NOFOLLOW_LINKS)
            || !Files.isRegularFile(lockFile, LinkOption.NOFOLLOW_LINKS)) continue;
        try (FileChannel ch = FileChannel.open(lockFile, StandardOpenOption.WRITE)) {
          FileLock l = ch.tryLock();
          if (l == null) continue;  // its owner still runs
          deleteContents(d, LOCK);
          l.release();
        } catch (IOException | OverlappingFileLockException ex) {
          continue;  // someone else's folder, or one of this JVM's own
        }
        deleteTree(d);
      }
    } catch (IOException | RuntimeException ignored) {
      // an unreadable parent is reported when the new folder cannot be made
    }
  }

  private static synchronized boolean isOwn(Path d) {
    for (TempDir t : open)
      if (t.path.getFileName().equals(d.getFileName()) && t.path.getParent().toAbsolutePath().normalize()
          .equals(d.toAbsolutePath().normalize().getParent())) return true;
    return false;
  }

  /** Deletes everything below dir except the entry named keep; dir stays. */
  private static void deleteContents(Path dir, String keep) {
    try (DirectoryStream<Path> s = Files.newDirectoryStream(dir)) {
      for (Path p : s) {
        if (keep != null && p.getFileName().toString().equals(keep)) continue;
        deleteTree(p);
      }
    } catch (IOException | RuntimeException ignored) {
      // best effort: what stays is reported by nobody, but never breaks a run
    }
  }

  private static void deleteTree(Path p) {
    if (Files.isDirectory(p, LinkOption.NOFOLLOW_LINKS)) deleteContents(p, null);
    try {
      Files.deleteIfExists(p);
    } catch (NoSuchFileException ignored) {
      // gone already
    } catch (IOException | RuntimeException ignored) {
      // best effort, as above
    }
  }

  /** The reason of an I/O failure in a few words, without the path the exception repeats. */
  public static String reason(Throwable ex) {
    if (ex instanceof java.nio.file.FileSystemException) {
      String r = ((java.nio.file.FileSystemException) ex).getReason();
      if (r != null && !r.isEmpty()) return r;
      if (ex instanceof java.nio.file.AccessDeniedException) return "permission denied";
      if (ex instanceof NoSuchFileException) return "no such file or folder";
      if (ex instanceof java.nio.file.FileAlreadyExistsException) return "a file of that name is in the way";
      if (ex instanceof java.nio.file.NotDirectoryException) return "not a folder";
    }
    String m = ex.getMessage();
    if (m == null || m.isEmpty()) return ex.getClass().getSimpleName();
    int paren = m.lastIndexOf(" (");
    // FileNotFoundException says "path (reason)".
    if (ex instanceof java.io.FileNotFoundException && paren >= 0 && m.endsWith(")"))
      return m.substring(paren + 2, m.length() - 1).toLowerCase(java.util.Locale.ROOT);
    return m;
  }
}
