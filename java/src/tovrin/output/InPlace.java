package tovrin.output;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;

/**
 * Writes a file's new contents over its old ones, keeping the file itself
 * (its hard links, owner, mode). The room a longer file needs is taken first:
 * when the disk cannot give it, the file is cut back and keeps its old
 * contents.
 */
final class InPlace {
  /** Contents complete before the file is touched. */
  interface Contents {
    long size();

    /** Writes everything at the channel's position. */
    void copyTo(FileChannel out) throws IOException;
  }

  private InPlace() {}

  static void overwrite(Path file, Contents c) throws IOException {
    try (FileChannel ch = FileChannel.open(file, StandardOpenOption.WRITE)) {
      long old = ch.size(), n = c.size();
      if (n > old) reserve(ch, old, n);
      ch.position(0);
      c.copyTo(ch);
      ch.truncate(n);
      ch.force(true);
    }
  }

  private static void reserve(FileChannel ch, long from, long to) throws IOException {
    ByteBuffer zeros = ByteBuffer.allocate(1 << 16);
    try {
      for (long p = from; p < to;) {
        zeros.clear().limit((int) Math.min(zeros.capacity(), to - p));
        p += ch.write(zeros, p);
      }
      ch.force(false);
    } catch (IOException ex) {
      try {
        ch.truncate(from);
      } catch (IOException ignored) {
        // the failure below is what the user hears of
      }
      throw ex;
    }
  }

  /** The whole of a file, as contents to copy. */
  static Contents of(FileChannel in) throws IOException {
    long size = in.size();
    return new Contents() {
      @Override
      public long size() { return size; }

      @Override
      public void copyTo(FileChannel out) throws IOException {
        for (long p = 0; p < size;) {
          long n = in.transferTo(p, size - p, out);
          if (n <= 0) throw new IOException("the temporary copy ended early");
          p += n;
        }
      }
    };
  }
}
