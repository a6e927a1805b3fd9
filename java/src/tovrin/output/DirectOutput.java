package tovrin.output;

import java.io.BufferedOutputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.net.UnixDomainSocketAddress;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.channels.SocketChannel;
import java.nio.channels.WritableByteChannel;
import java.nio.file.StandardOpenOption;
import tovrin.input.TempDir;

/**
 * A character device, FIFO, socket or the user's standard output: written as
 * the output is made, never created, truncated or unlinked. What was sent
 * cannot be taken back, so a failure says how much of it got there.
 */
final class DirectOutput extends PendingOutput {
  private final WritableByteChannel channel;  // null: a stream that cannot say how much of a write got through
  private final OutputStream stream;
  private final OutputStream out;
  private final boolean closeAtEnd;
  private long delivered;

  private DirectOutput(OutputTarget target, WritableByteChannel channel, OutputStream stream, boolean closeAtEnd) {
    super(target);
    this.channel = channel;
    this.stream = stream;
    this.closeAtEnd = closeAtEnd;
    this.out = new BufferedOutputStream(new OutputStream() {
      @Override
      public void write(int b) throws IOException {
        write(new byte[] {(byte) b}, 0, 1);
      }

      @Override
      public void write(byte[] b, int off, int len) throws IOException {
        send(b, off, len);
      }

      @Override
      public void flush() throws IOException {
        if (stream != null) stream.flush();
      }
    }, 1 << 16);
  }

  /** Writes through, counting the bytes that got there: a channel tells of a write cut short. */
  private void send(byte[] b, int off, int len) throws IOException {
    if (channel == null) {
      stream.write(b, off, len);
      delivered += len;
      return;
    }
    ByteBuffer buf = ByteBuffer.wrap(b, off, len);
    while (buf.hasRemaining()) delivered += channel.write(buf);
  }

  /** Opens a device, FIFO (waiting for its reader) or socket. */
  static DirectOutput open(OutputTarget t) throws OutputFailure {
    try {
      WritableByteChannel ch = t.socket ? SocketChannel.open(UnixDomainSocketAddress.of(t.path))
                                        : FileChannel.open(t.path, StandardOpenOption.WRITE);
      return new DirectOutput(t, ch, null, true);
    } catch (IOException | RuntimeException ex) {
      throw new OutputFailure("dotplot: cannot write " + t.label() + ": " + TempDir.reason(ex), ex);
    }
  }

  /** The user's standard output, which stays open. */
  static DirectOutput of(OutputTarget t, OutputStream standardOutput) {
    if (standardOutput instanceof FileOutputStream)
      return new DirectOutput(t, ((FileOutputStream) standardOutput).getChannel(), null, false);
    return new DirectOutput(t, null, standardOutput, false);
  }

  @Override
  void put(byte[] b, int off, int len) throws IOException {
    out.write(b, off, len);
  }

  @Override
  void finish() throws IOException {
    out.flush();
    if (stream instanceof PrintStream && ((PrintStream) stream).checkError()) throw new IOException("write error");
    if (closeAtEnd) channel.close();
  }

  @Override
  void discard() {
    if (!closeAtEnd) return;
    try {
      channel.close();
    } catch (IOException ignored) {
      // the failure that led here is reported
    }
  }

  @Override
  OutputFailure failure(IOException ex) {
    if (ex instanceof OutputFailure) return (OutputFailure) ex;
    String what = "dotplot: cannot write " + target.label() + ": " + TempDir.reason(ex);
    return new OutputFailure(delivered == 0 ? what + " (nothing was written)"
        : what + " after " + delivered + " bytes; what it received is incomplete", ex);
  }
}
