package tovrin.plot;

import java.io.IOException;
import java.io.OutputStream;
import java.io.RandomAccessFile;
import java.nio.file.Path;
import tovrin.input.FastaInput;

/**
 * Writes the FASTA files the engine is given, streamed from the normalised copy
 * of an input through byte buffers (a genome is never held in memory).
 *
 * A source file is one record, the pieces of one part (PartPlan) end to end, the
 * last base of each turned into N and each padded with N to whole pixels. The
 * engine never indexes a k-mer holding N, so no indexed k-mer spans two pieces
 * and a segment's last k-mer stays out of the index, as it does when the segment
 * is a record alone; every piece starts at its own offset within a pixel, so
 * columns come out per piece.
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

  /**
   * Writes the file of one part of the source: one record, the part's lead of N,
   * then each piece after the N that put its first base at its offset within its
   * pixel, its last base as N, padded with N to whole pixels.
   */
  static void writePart(Path fasta, PartPlan.Part part, int scale, OutputStream out) throws IOException {
    RecordFiles in = new RecordFiles(fasta);
    try (Lines w = new Lines(out)) {
      w.header(">source");
      w.ns(part.lead);
      for (PartPlan.Piece x : part.pieces) {
        w.ns(x.prefix);
        in.copy(x.segment, x.from, x.written, w, true);
        w.ns(x.positions(scale) - x.prefix - x.written);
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
      copy(s, 0, s.length, w, false);
    }
  }

  /**
   * Copies n bases of segment s from its offset from, a run of bases at a time;
   * with lastToN the last of them is written as N. The normalised copy has LINE
   * bases on every line of a record but its last, so the first base is sought directly.
   */
  private void copy(Axis.Segment s, long from, long n, Lines w, boolean lastToN) throws IOException {
    mIn.seek(s.record.offset);
    mPos = mEnd = 0;
    long headerBytes = 0;
    int c;
    while ((c = next()) >= 0) {
      ++headerBytes;
      if (c == '\n') break;
    }
    long base = s.from + from;
    mIn.seek(s.record.offset + headerBytes + base + base / FastaInput.LINE);
    mPos = mEnd = 0;
    long left = n;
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
      int take = (int) Math.min(left, j - i);
      left -= take;
      if (lastToN && left == 0) {
        w.bases(b, i, i + take - 1);
        w.base((byte) 'N');
      } else {
        w.bases(b, i, i + take);
      }
    }
    if (left > 0) throw new IOException("record " + s.name() + " is shorter than " + (s.from + from + n) + " bases");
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

    /** n bases of N, wrapped at LINE. */
    void ns(long n) throws IOException {
      for (long i = 0; i < n; i += NS.length) bases(NS, 0, (int) Math.min(NS.length, n - i));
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
