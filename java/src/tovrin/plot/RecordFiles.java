package tovrin.plot;

import java.io.IOException;
import java.io.OutputStream;
import java.io.RandomAccessFile;
import java.nio.file.Path;
import java.util.List;

/**
 * Writes the FASTA files the engine is given, streamed from the normalised copy
 * of an input through byte buffers (a genome is never held in memory).
 *
 * The source file is one record: the segments end to end, the last base of each
 * turned into N and each padded with N to whole pixels. The engine never indexes
 * a k-mer holding N, so no indexed k-mer spans two segments and a segment's last
 * k-mer stays out of the index, as it does when the segment is a record alone;
 * every segment starts on a pixel boundary, so columns come out per segment.
 *
 * A query file holds a first query of four N, which the engine never looks up
 * (no k-mer holding N is), then one segment. A repeated comparison keeps the first
 * query's hits, and it has none.
 *
 * Records are named here ("source", "q"), never after the user's names: the
 * engine's readers have line limits, and the names live on the Java side.
 */
final class RecordFiles {
  static final int LINE = 80;
  static final byte[] FIRST_QUERY = ">first\nNNNN\n".getBytes(java.nio.charset.StandardCharsets.US_ASCII);

  private static final byte[] NS = "N".repeat(4096).getBytes(java.nio.charset.StandardCharsets.US_ASCII);

  private final RandomAccessFile mIn;
  private final byte[] mBuf = new byte[1 << 16];
  private int mPos, mEnd;

  RecordFiles(Path normalisedFasta) throws IOException {
    mIn = new RandomAccessFile(normalisedFasta.toFile(), "r");
  }

  void close() {
    try {
      mIn.close();
    } catch (IOException ex) {
      // a read-only file: nothing was lost
    }
  }

  static void writeSource(Path fasta, List<Axis.Segment> segments, int scale, OutputStream out) throws IOException {
    RecordFiles in = new RecordFiles(fasta);
    try (Lines w = new Lines(out)) {
      w.header(">source");
      for (Axis.Segment s : segments) {
        in.copy(s, w, true);
        long pad = Axis.pixelsOf(s.length, scale) * scale - s.length;
        for (long i = 0; i < pad; i += NS.length) w.bases(NS, 0, (int) Math.min(NS.length, pad - i));
      }
    } finally {
      in.close();
    }
  }

  /** Writes the first query and segment s to out (a file rewritten for each segment). */
  void writeQuery(Axis.Segment s, OutputStream out) throws IOException {
    try (Lines w = new Lines(out)) {
      w.raw(FIRST_QUERY);
      w.header(">q");
      copy(s, w, false);
    }
  }

  /** Copies the bases of segment s, a run of bases at a time; with lastToN its last base is written as N. */
  private void copy(Axis.Segment s, Lines w, boolean lastToN) throws IOException {
    mIn.seek(s.record.offset);
    mPos = mEnd = 0;
    int c;
    while ((c = next()) >= 0 && c != '\n') {}  // the header line
    long skip = s.from, left = s.length;
    while (left > 0 && (mPos < mEnd || fill())) {
      byte[] b = mBuf;
      int i = mPos;
      byte x = b[i];
      if (x == '\n' || x == '\r' || x == ' ' || x == '\t') {
        mPos = i + 1;
        continue;
      }
      if (x == '>') break;  // the next record: fewer bases than promised
      int j = i + 1;
      while (j < mEnd && !(b[j] == '\n' || b[j] == '\r' || b[j] == ' ' || b[j] == '\t' || b[j] == '>')) ++j;
      mPos = j;
      if (skip > 0) {
        int drop = (int) Math.min(skip, j - i);
        skip -= drop;
        i += drop;
      }
      int n = (int) Math.min(left, j - i);
      if (n == 0) continue;
      left -= n;
      if (lastToN && left == 0) {
        w.bases(b, i, i + n - 1);
        w.base((byte) 'N');
      } else {
        w.bases(b, i, i + n);
      }
    }
    if (left > 0) throw new IOException("record " + s.name() + " is shorter than " + (s.from + s.length) + " bases");
  }

  private boolean fill() throws IOException {
    mEnd = mIn.read(mBuf);
    mPos = 0;
    if (mEnd <= 0) mEnd = 0;
    return mEnd > 0;
  }

  private int next() throws IOException {
    if (mPos == mEnd) {
      mEnd = mIn.read(mBuf);
      mPos = 0;
      if (mEnd <= 0) {
        mEnd = 0;
        return -1;
      }
    }
    return mBuf[mPos++] & 0xff;
  }

  /** A FASTA writer that wraps bases at LINE per line, through its own buffer (no lock per byte). */
  private static final class Lines implements AutoCloseable {
    private final OutputStream mOut;
    private final byte[] mBuf = new byte[1 << 16];
    private int mLen, mCol;

    Lines(OutputStream out) {
      mOut = out;
    }

    void raw(byte[] b) throws IOException {
      for (byte x : b) put(x);
    }

    void header(String h) throws IOException {
      if (mCol > 0) put((byte) '\n');
      raw(h.getBytes(java.nio.charset.StandardCharsets.UTF_8));
      put((byte) '\n');
      mCol = 0;
    }

    /** Bases b[from..to), wrapped at LINE. */
    void bases(byte[] b, int from, int to) throws IOException {
      while (from < to) {
        int n = Math.min(to - from, LINE - mCol);
        if (mLen + n + 1 > mBuf.length) {
          mOut.write(mBuf, 0, mLen);
          mLen = 0;
        }
        System.arraycopy(b, from, mBuf, mLen, n);
        mLen += n;
        from += n;
        mCol += n;
        if (mCol == LINE) {
          mBuf[mLen++] = '\n';
          mCol = 0;
        }
      }
    }

    void base(byte b) throws IOException {
      put(b);
      if (++mCol == LINE) {
        put((byte) '\n');
        mCol = 0;
      }
    }

    private void put(byte b) throws IOException {
      if (mLen == mBuf.length) {
        mOut.write(mBuf, 0, mLen);
        mLen = 0;
      }
      mBuf[mLen++] = b;
    }

    @Override
    public void close() throws IOException {
      if (mCol > 0) put((byte) '\n');
      mOut.write(mBuf, 0, mLen);
      mOut.close();
    }
  }
}
