package tovrin.output;

import java.io.IOException;
import java.io.OutputStream;
import tovrin.input.TempDir;

/**
 * An output being written (OutputTarget.open). Nothing counts until commit():
 * close() without it discards what was written where that is possible (a
 * regular file keeps its previous contents); a stream has had it already.
 * Every failure is an OutputFailure whose message names the output.
 */
public abstract class PendingOutput extends OutputStream {
  final OutputTarget target;
  private boolean committed;
  private boolean closed;

  PendingOutput(OutputTarget target) {
    this.target = target;
  }

  @Override
  public final void write(int b) throws IOException {
    write(new byte[] {(byte) b}, 0, 1);
  }

  @Override
  public final void write(byte[] b, int off, int len) throws IOException {
    if (closed || committed) throw new OutputFailure("dotplot: cannot write " + target.label() + ": it is closed", null);
    try {
      put(b, off, len);
    } catch (IOException ex) {
      throw failure(ex);
    }
  }

  /** Makes the output what was written; after a failure nothing is left of it where that is possible. */
  public final void commit() throws OutputFailure {
    if (committed) return;
    if (closed) throw new OutputFailure("dotplot: cannot write " + target.label() + ": it is closed", null);
    try {
      finish();
      committed = true;
    } catch (IOException ex) {
      close();
      throw failure(ex);
    }
  }

  /** Discards the output unless it was committed; never fails. */
  @Override
  public final void close() {
    if (closed) return;
    closed = true;
    if (!committed) discard();
  }

  abstract void put(byte[] b, int off, int len) throws IOException;

  /** Completes the output: flushes, renames, writes in place. */
  abstract void finish() throws IOException;

  /** Drops what was written; never fails. */
  abstract void discard();

  /** The failure to report for ex. */
  OutputFailure failure(IOException ex) {
    if (ex instanceof OutputFailure) return (OutputFailure) ex;
    return new OutputFailure("dotplot: cannot write " + target.label() + ": " + TempDir.reason(ex), ex);
  }
}
