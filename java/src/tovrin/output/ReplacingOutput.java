package tovrin.output;

import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.channels.Channels;
import java.nio.channels.FileChannel;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.Map;

/**
 * A regular file written to a temporary name in its folder and renamed over
 * the file on commit: the previous file stays whole until then, and is all
 * that is left after a failure or an exit (ExitGuard removes the temporary
 * file). A previous file's owner and mode are given to the new one; where
 * only root could give the owner, or the file cannot be renamed over (a file
 * mounted on its own), the complete new contents are written in place instead.
 */
final class ReplacingOutput extends PendingOutput {
  private final Path temporary;
  private final FileChannel channel;
  private final OutputStream out;

  private ReplacingOutput(OutputTarget target, Path temporary, FileChannel channel) {
    super(target);
    this.temporary = temporary;
    this.channel = channel;
    this.out = new BufferedOutputStream(Channels.newOutputStream(channel), 1 << 16);
  }

  static ReplacingOutput open(OutputTarget t) throws OutputFailure {
    for (int attempt = 0;; ++attempt) {
      Path tmp = OutputTarget.temporaryName(t.path);
      try {
        return new ReplacingOutput(t, tmp, ExitGuard.createTemporary(tmp));
      } catch (FileAlreadyExistsException ex) {
        if (attempt == 10) throw new OutputFailure("dotplot: cannot write " + t.label() + ": no free temporary name", ex);
      } catch (NoSuchFileException ex) {
        if (!Files.isDirectory(t.path.getParent()))
          throw new OutputFailure("dotplot: cannot write " + t.label() + ": its folder no longer exists", ex);
        throw new OutputFailure("dotplot: cannot write " + t.label() + ": no such file or folder", ex);
      } catch (IOException ex) {
        throw new OutputFailure("dotplot: cannot write " + t.label() + ": " + tovrin.input.TempDir.reason(ex), ex);
      }
    }
  }

  @Override
  void put(byte[] b, int off, int len) throws IOException {
    out.write(b, off, len);
  }

  @Override
  void finish() throws IOException {
    out.flush();
    channel.force(true);
    Map<String, Object> old = previous();
    if (old != null && !takeOwner(old)) {
      // Only root gives a file away: keep the file and its owner, and write it in place.
      writeInPlace();
      return;
    }
    if (old != null) Files.setAttribute(temporary, "unix:mode", (Integer) old.get("mode") & 07777);
    channel.close();
    try {
      ExitGuard.commit(() -> {
        Files.move(temporary, target.path, StandardCopyOption.ATOMIC_MOVE);
        ExitGuard.forget(temporary);
      });
    } catch (FileSystemException ex) {
      // A file that cannot be renamed over, such as one mounted on its own in a container.
      if (old == null || !Files.isRegularFile(target.path)) throw ex;
      writeInPlace();
      return;
    }
    syncFolder();
  }

  /** Copies the complete temporary file over the target and removes it. */
  private void writeInPlace() throws IOException {
    ExitGuard.commit(() -> {
      try (FileChannel in = FileChannel.open(temporary, StandardOpenOption.READ)) {
        InPlace.overwrite(target.path, InPlace.of(in));
      }
    });
    discard();
  }

  /** Owner, group and mode of the file being replaced; null when there is none (any more). */
  private Map<String, Object> previous() {
    try {
      return Files.readAttributes(target.path, "unix:mode,uid,gid");
    } catch (IOException | RuntimeException ex) {
      return null;
    }
  }

  /** Gives the temporary file the previous file's owner and group; false where that is not allowed. */
  private boolean takeOwner(Map<String, Object> old) throws IOException {
    Map<String, Object> mine = Files.readAttributes(temporary, "unix:uid,gid");
    try {
      if (!old.get("uid").equals(mine.get("uid"))) Files.setAttribute(temporary, "unix:uid", old.get("uid"));
      if (!old.get("gid").equals(mine.get("gid"))) Files.setAttribute(temporary, "unix:gid", old.get("gid"));
      return true;
    } catch (FileSystemException ex) {
      return false;
    }
  }

  /** The rename is on disk once the folder is: best effort, as not every file system can sync a folder. */
  private void syncFolder() {
    try (FileChannel dir = FileChannel.open(target.path.getParent(), StandardOpenOption.READ)) {
      dir.force(true);
    } catch (IOException | RuntimeException ignored) {
      // the file itself is whole; only its name could be lost in a crash
    }
  }

  @Override
  void discard() {
    try {
      channel.close();
    } catch (IOException ignored) {
      // removed below all the same
    }
    try {
      Files.deleteIfExists(temporary);
    } catch (IOException ignored) {
      // nothing more to do; the exit guard tries again
      return;
    }
    ExitGuard.forget(temporary);
  }
}
