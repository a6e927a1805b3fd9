package tovrin.output;

import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.net.UnixDomainSocketAddress;
import java.nio.channels.Channels;
import java.nio.channels.SocketChannel;
import java.nio.file.Files;
import java.nio.file.StandardOpenOption;
import tovrin.input.TempDir;

/**
 * A character device, FIFO, socket or the user's standard output: written as
 * the output is made, never created, truncated or unlinked. What was sent
 * cannot be taken back, so a failure says how much of it got there.
 */
final class DirectOutput extends PendingOutput {
  private final OutputStream sink;
  private final OutputStream out;
  private final boolean closeAtEnd;
  private long delivered;

  private DirectOutput(OutputTarget target, OutputStream sink, boolean closeAtEnd) {
    super(target);
    this.sink = sink;
    this.closeAtEnd = closeAtEnd;
    this.out = new BufferedOutputStream(new OutputStream() {
      @Override
      public void write(int b) throws IOException {
        write(new byte[] {(byte) b}, 0, 1);
      }

      @Override
      public void write(byte[] b, int off, int len) throws IOException {
        sink.write(b, off, len);
        delivered += len;
      }

      @Override
      public void flush() throws IOException {
        sink.flush();
      }
    }, 1 << 16);
  }

  /** Opens a device, FIFO (waiting for its reader) or socket. */
  static DirectOutput open(OutputTarget t) throws OutputFailure {
    try {
      OutputStream s = t.socket ? Channels.newOutputStream(SocketChannel.open(UnixDomainSocketAddress.of(t.path)))
                                : Files.newOutputStream(t.path, StandardOpenOption.WRITE);
      return new DirectOutput(t, s, true);
    } catch (IOException | RuntimeException ex) {
      throw new OutputFailure("dotplot: cannot write " + t.label() + ": " + TempDir.reason(ex), ex);
    }
  }

  /** The user's standard output, which stays open. */
  static DirectOutput of(OutputTarget t, OutputStream standardOutput) {
    return new DirectOutput(t, standardOutput, false);
  }

  @Override
  void put(byte[] b, int off, int len) throws IOException {
    out.write(b, off, len);
  }

  @Override
  void finish() throws IOException {
    out.flush();
    if (sink instanceof PrintStream && ((PrintStream) sink).checkError()) throw new IOException("write error");
    if (closeAtEnd) sink.close();
  }

  @Override
  void discard() {
    if (!closeAtEnd) return;
    try {
      sink.close();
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
