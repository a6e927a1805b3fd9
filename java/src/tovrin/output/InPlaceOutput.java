package tovrin.output;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.util.ArrayList;
import java.util.List;

/**
 * A regular file that cannot be replaced by a rename (it has several hard
 * links, or its folder cannot be written): the output is gathered in memory,
 * in blocks so that it may pass 2 GB, and written over the file on commit.
 */
final class InPlaceOutput extends PendingOutput {
  private static final int BLOCK = 1 << 20;
  private List<byte[]> blocks = new ArrayList<>();
  private int used = BLOCK;  // bytes used in the last block
  private long size;

  InPlaceOutput(OutputTarget target) {
    super(target);
  }

  @Override
  void put(byte[] b, int off, int len) {
    while (len > 0) {
      if (used == BLOCK) {
        blocks.add(new byte[BLOCK]);
        used = 0;
      }
      int n = Math.min(len, BLOCK - used);
      System.arraycopy(b, off, blocks.get(blocks.size() - 1), used, n);
      used += n;
      off += n;
      len -= n;
      size += n;
    }
  }

  @Override
  void finish() throws IOException {
    List<byte[]> all = blocks;
    long total = size;
    ExitGuard.commit(() -> InPlace.overwrite(target.path, new InPlace.Contents() {
      @Override
      public long size() { return total; }

      @Override
      public void copyTo(FileChannel out) throws IOException {
        long left = total;
        for (byte[] block : all) {
          ByteBuffer buf = ByteBuffer.wrap(block, 0, (int) Math.min(BLOCK, left));
          while (buf.hasRemaining()) out.write(buf);
          left -= BLOCK;
        }
      }
    }));
    blocks = null;
  }

  @Override
  void discard() {
    blocks = null;
  }
}
