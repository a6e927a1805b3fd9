package tovrin.input;

import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileStore;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;

/**
 * A temporary folder "dotplot-*" for the command's working files, removed on
 * close and, failing that, by a shutdown hook at JVM exit (a failure, Ctrl-C,
 * SIGTERM).
 *
 * Every folder holds a marker file, MARKER: its first line says the folder is
 * the command's, and every file the command makes here is listed on a line of
 * its own before anything is written to it. Removing a folder removes the
 * listed files and the marker, then the folder only when nothing else is left,
 * so files someone else put there survive. A live folder's marker is locked:
 * a run killed outright cannot clean up after itself, and the next run in the
 * same parent removes the folders whose marker nobody holds locked any more.
 *
 * Everything written here goes through room(): a copy stops before the file
 * system drops below a margin (a tenth of its size, at most 1 GB), so a disk is
 * never filled.
 */
public final class TempDir implements AutoCloseable {
  public static final String PREFIX = "dotplot-";
  /** The marker: locked while the folder is in use, and the list of the files made in it. */
  public static final String MARKER = ".dotplot-files";
  /** The marker's first line; a folder whose marker starts otherwise is not the command's. */
  static final String MAGIC = "dotplot temporary folder: the files below are the command's, anything else is left alone";
  /** Bytes written between two looks at the free space. */
  static final long CHECK_EVERY = 4_000_000;
  /** The most free space kept: 1 GB (less on a file system under 10 GB, a tenth of its size). */
  static final long MAX_MARGIN = 1_000_000_000;

  private static final Set<TempDir> open = new LinkedHashSet<>();
  private static boolean hookAdded;

  private final Path path;
  private final FileChannel lockChannel;
  private final FileLock lock;
  private final String parentName;
  private boolean closed;
  private int mFiles;
  private final List<String> mListed = new ArrayList<>();
  // Free-space checks: the file store, the space it keeps free, and what may
  // still be written before the next look.
  private FileStore mStore;
  private long mMargin;
  private long mAllowance;

  private TempDir(Path path, FileChannel lockChannel, FileLock lock, String parentName) {
    this.path = path;
    this.lockChannel = lockChannel;
    this.lock = lock;
    this.parentName = parentName;
  }

  /** Makes a new folder in parentOrNull, or in java.io.tmpdir when it is null. */
  public static TempDir create(String parentOrNull) throws InputException {
    String parentName = parentOrNull != null ? parentOrNull : System.getProperty("java.io.tmpdir", "/tmp");
    Path parent;
    try {
      parent = Paths.get(parentName);
    } catch (InvalidPathException ex) {
      throw new InputException("dotplot: temporary folder '" + parentName + "': " + FastaInput.unnamable(ex), 1);
    }
    if (!Files.isDirectory(parent))
      throw new InputException("dotplot: temporary folder '" + parentName + "' "
          + (Files.exists(parent) ? "is not a folder" : "does not exist") + hint(parentOrNull), 1);
    removeAbandoned(parent);
    Path dir = null;
    try {
      dir = Files.createTempDirectory(parent, PREFIX);
      // Written and locked under a name no sweeper looks at, then renamed: a
      // sweeper never sees an unlocked marker of a live folder.
      Path fresh = dir.resolve(MARKER + "-new");
      FileChannel ch = FileChannel.open(fresh, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE);
      FileLock l;
      try {
        l = ch.lock();
        ch.write(ByteBuffer.wrap((MAGIC + "\n").getBytes(StandardCharsets.UTF_8)));
        Files.move(fresh, dir.resolve(MARKER), StandardCopyOption.ATOMIC_MOVE);
      } catch (IOException | RuntimeException ex) {
        ch.close();
        Files.deleteIfExists(fresh);
        throw ex;
      }
      TempDir t = new TempDir(dir, ch, l, parentName);
      register(t);
      return t;
    } catch (IOException | RuntimeException ex) {
      if (dir != null) {
        try {
          Files.deleteIfExists(dir);
        } catch (IOException | RuntimeException ignored) {
          // left to the user: it holds nothing of ours
        }
      }
      throw new InputException("dotplot: cannot make a temporary folder in '" + parentName + "': "
          + reason(ex) + hint(parentOrNull), 1);
    }
  }

  private static String hint(String parentOrNull) {
    return parentOrNull == null ? " (choose another with --tmp DIR)" : "";
  }

  /** The folder itself. */
  public Path path() { return path; }

  /**
   * A new empty file in the folder, named prefix + a number + suffix, listed in
   * the marker before anything is written to it.
   */
  public Path newFile(String prefix, String suffix) throws InputException {
    synchronized (TempDir.class) {
      if (closed) throw new InputException("dotplot: the temporary folder '" + path + "' is already removed", 1);
      try {
        while (true) {
          String name = prefix + ++mFiles + suffix;
          Path p = path.resolve(name);
          try {
            Files.createFile(p);
          } catch (FileAlreadyExistsException ex) {
            continue;  // someone else's file: never listed, never removed
          }
          mListed.add(name);
          lockChannel.write(ByteBuffer.wrap((name + "\n").getBytes(StandardCharsets.UTF_8)), lockChannel.size());
          return p;
        }
      } catch (IOException | RuntimeException ex) {
        throw new InputException("dotplot: cannot make a file in the temporary folder '" + path + "': "
            + reason(ex), 1);
      }
    }
  }

  /**
   * An output stream to file (made by newFile) that stops with NoRoom before
   * the file system would drop below the margin.
   */
  public OutputStream output(Path file) throws IOException {
    OutputStream out = Files.newOutputStream(file);
    return new FilterOutputStream(out) {
      @Override
      public void write(int b) throws IOException {
        room(1);
        out.write(b);
      }

      @Override
      public void write(byte[] b, int off, int len) throws IOException {
        room(len);
        out.write(b, off, len);
      }
    };
  }

  /** Too little room left in the temporary folder's file system; the message is the reason, for a line. */
  public static final class NoRoom extends IOException {
    private static final long serialVersionUID = 1L;

    NoRoom(String message) { super(message); }
  }

  /** Accounts for n more bytes about to be written, looking at the free space every CHECK_EVERY bytes. */
  synchronized void room(long n) throws NoRoom {
    if (n <= mAllowance) {
      mAllowance -= n;
      return;
    }
    long free;
    try {
      if (mStore == null) {
        mStore = Files.getFileStore(path);
        mMargin = Math.min(mStore.getTotalSpace() / 10, MAX_MARGIN);
      }
      free = mStore.getUsableSpace();
    } catch (IOException | RuntimeException ex) {
      free = -1;
    }
    // A file system that cannot tell its size or free space (some virtual ones
    // say 0): the write itself will say when it is full.
    if (free < 0 || mMargin == 0) {
      mAllowance = CHECK_EVERY;
      return;
    }
    if (free - n < mMargin)
      throw new NoRoom("the temporary folder '" + parentName + "' is nearly full: going on would leave less than"
          + " the " + megabytes(mMargin) + " kept free on its file system (a tenth of its size, at most 1 GB);"
          + " choose a folder with more room with --tmp DIR");
    mAllowance = Math.min(free - n - mMargin, CHECK_EVERY);
  }

  static String megabytes(long bytes) {
    return String.format(Locale.ROOT, "%.1f MB", bytes / 1e6);
  }

  /** Removes the files listed in the marker and the marker, then the folder if nothing else is in it. */
  @Override
  public void close() {
    synchronized (TempDir.class) {
      if (closed) return;
      closed = true;
      open.remove(this);
    }
    for (String name : mListed) deleteFile(path.resolve(name));
    deleteFile(path.resolve(MARKER));
    try {
      lock.release();
    } catch (IOException | RuntimeException ignored) {
      // closing the channel below releases it all the same
    }
    try {
      lockChannel.close();
    } catch (IOException ignored) {
      // nothing more can be done
    }
    deleteFolderIfEmpty(path);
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

  /**
   * Cleans up the folders PREFIX* of parent that carry the command's marker
   * and whose marker no running process holds locked: their listed files, the
   * marker, and the folder when nothing else is left in it.
   */
  public static void removeAbandoned(Path parent) {
    try (DirectoryStream<Path> s = Files.newDirectoryStream(parent, PREFIX + "*")) {
      for (Path d : s) {
        Path marker = d.resolve(MARKER);
        // This JVM's own folders are never opened here: closing any descriptor of
        // a file drops the process's locks on it, so the probe would unlock them.
        if (isOwn(d) || !Files.isDirectory(d, LinkOption.NOFOLLOW_LINKS)
            || !Files.isRegularFile(marker, LinkOption.NOFOLLOW_LINKS)) continue;
        try (FileChannel ch = FileChannel.open(marker, StandardOpenOption.READ, StandardOpenOption.WRITE,
                 LinkOption.NOFOLLOW_LINKS)) {
          FileLock l = ch.tryLock();
          if (l == null) continue;  // its owner still runs
          List<String> names = listed(ch);
          if (names == null) continue;  // not the command's marker
          for (String name : names) deleteFile(d.resolve(name));
          deleteFile(marker);
          l.release();
        } catch (IOException | OverlappingFileLockException ex) {
          continue;  // someone else's folder, or one of this JVM's own
        }
        deleteFolderIfEmpty(d);
      }
    } catch (IOException | RuntimeException ignored) {
      // an unreadable parent is reported when the new folder cannot be made
    }
  }

  /** The file names a marker lists, or null when it is not the command's marker. */
  private static List<String> listed(FileChannel ch) throws IOException {
    long size = ch.size();
    if (size > (1 << 20)) return null;  // far more than any run lists
    ByteBuffer b = ByteBuffer.allocate((int) size);
    while (b.hasRemaining() && ch.read(b, b.position()) > 0) {}
    String[] lines = new String(b.array(), 0, b.position(), StandardCharsets.UTF_8).split("\n");
    if (lines.length == 0 || !lines[0].equals(MAGIC)) return null;
    List<String> names = new ArrayList<>();
    for (int i = 1; i < lines.length; ++i) {
      String n = lines[i];
      // Names in this folder only, never a path that leads out of it.
      if (n.isEmpty() || n.equals(".") || n.equals("..") || n.contains("/") || n.contains("\0") || n.equals(MARKER))
        continue;
      names.add(n);
    }
    return names;
  }

  private static synchronized boolean isOwn(Path d) {
    for (TempDir t : open)
      if (t.path.getFileName().equals(d.getFileName()) && t.path.getParent().toAbsolutePath().normalize()
          .equals(d.toAbsolutePath().normalize().getParent())) return true;
    return false;
  }

  /** Deletes p when it is a regular file (never a folder, never through a link). */
  private static void deleteFile(Path p) {
    try {
      if (Files.isRegularFile(p, LinkOption.NOFOLLOW_LINKS)) Files.delete(p);
    } catch (IOException | RuntimeException ignored) {
      // gone already, or not ours to remove
    }
  }

  /** Removes the folder d when nothing is left in it. */
  private static void deleteFolderIfEmpty(Path d) {
    try {
      Files.delete(d);
    } catch (IOException | RuntimeException ignored) {
      // something else is in it (someone else's), or it is gone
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
