package tovrin.input;

import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.EOFException;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.zip.GZIPInputStream;
import java.util.zip.ZipException;

/**
 * One FASTA input as users have it, read exactly once: a plain file, a gzip
 * file (known by its first bytes, whatever its name), a pipe, process
 * substitution or standard input ("-"). While reading, the input is checked and
 * copied into a temporary folder in the one form the engine reads safely:
 * "\n" line ends, each header on one line, at most 60 bases a line, white space,
 * carriage returns and other non-letters dropped. A C G T U and N keep their
 * case; every other letter becomes N, because the engine would otherwise take
 * some ambiguity codes (R, S, W, B, D, V) for real bases (see docs/compatibility.md).
 * Refused with one line: a missing or unreadable file, FASTQ, text that is not
 * FASTA, a file with no base at all, and protein (more than a tenth of the
 * letters outside the nucleotide codes ACGTURYSWKMBDHVN).
 */
public final class FastaInput {
  /** Bases a line in the copy. */
  static final int LINE = 60;
  /** Shortest run of N (or n) kept in Record.gaps: an unsequenced gap rather than a few unknown bases. */
  public static final int MIN_GAP = 10;
  /** Longest header line kept, in bytes; longer ones are cut (the engine's readers have a line limit). */
  static final int MAX_HEADER = 1000;

  /** One record of the copy. */
  public static final class Record {
    /** First word of the header; "" if the header has none. */
    public final String name;
    /** The whole header line without '>' (carriage returns removed). */
    public final String header;
    /** Bases in the record; 0 for a record with none. */
    public final long length;
    /** Byte offset of the record's '>' in the copy. */
    public final long offset;
    /** Runs of unknown bases (N) long enough to be drawn as gaps: start, end pairs, 0-based, end excluded. */
    public long[] gaps = new long[0];

    public Record(String name, String header, long length, long offset) {
      this.name = name;
      this.header = header;
      this.length = length;
      this.offset = offset;
    }
  }

  /** The path as the user gave it, for messages. */
  public final String label;
  /** The normalised copy. */
  public final Path fasta;
  /** Every record in file order, empty ones included. */
  public final List<Record> records;

  private FastaInput(String label, Path fasta, List<Record> records) {
    this.label = label;
    this.fasta = fasta;
    this.records = Collections.unmodifiableList(records);
  }

  /** Sum of the record lengths. */
  public long totalLength() {
    long t = 0;
    for (Record r : records) t += r.length;
    return t;
  }

  // Byte classes of the sequence lines; N is a base of its own so that its runs can be noted.
  private static final byte SKIP = 0, BASE = 1, AMBIGUOUS = 2, FOREIGN = 3, NEWLINE = 4, UNKNOWN = 5;
  private static final byte[] CLASS = new byte[256];

  static {
    for (int c = 'A'; c <= 'Z'; ++c) {
      CLASS[c] = FOREIGN;
      CLASS[c + 32] = FOREIGN;
    }
    for (char c : "RYSWKMBDHV".toCharArray()) {
      CLASS[c] = AMBIGUOUS;
      CLASS[c + 32] = AMBIGUOUS;
    }
    for (char c : "ACGTU".toCharArray()) {
      CLASS[c] = BASE;
      CLASS[c + 32] = BASE;
    }
    CLASS['N'] = UNKNOWN;
    CLASS['n'] = UNKNOWN;
    CLASS['\n'] = NEWLINE;
  }

  /** Reads userPath once, checks it and writes its normalised copy into tmp. */
  public static FastaInput read(String userPath, TempDir tmp) throws InputException {
    String label = userPath;
    Path copy = tmp.newFile("input-", ".fa");
    try (InputStream raw = open(userPath);
         OutputStream out = new BufferedOutputStream(Files.newOutputStream(copy), 1 << 16)) {
      InputStream in = decompressed(raw, label);
      Parser p = new Parser(label, out);
      byte[] buf = new byte[1 << 16];
      int n;
      while ((n = in.read(buf)) > 0) p.feed(buf, n);
      p.finish();
      return new FastaInput(label, copy, p.records);
    } catch (InputException ex) {
      deleteQuietly(copy);
      throw ex;
    } catch (EOFException ex) {
      deleteQuietly(copy);
      throw new InputException("dotplot: cannot read '" + label + "': its gzip data ends early (a cut file?)", 1);
    } catch (ZipException ex) {
      deleteQuietly(copy);
      throw new InputException("dotplot: cannot read '" + label + "': damaged gzip data ("
          + ex.getMessage() + ")", 1);
    } catch (IOException ex) {
      deleteQuietly(copy);
      throw new InputException("dotplot: cannot read '" + label + "' or copy it to '" + tmp.path() + "': "
          + TempDir.reason(ex), 1);
    }
  }

  private static void deleteQuietly(Path p) {
    try {
      Files.deleteIfExists(p);
    } catch (IOException ignored) {
      // the folder goes as a whole at the end
    }
  }

  private static boolean stdinTaken;

  static InputStream open(String userPath) throws InputException, IOException {
    if (userPath.equals("-")) {
      synchronized (FastaInput.class) {
        if (stdinTaken)
          throw new InputException("dotplot: standard input ('-') is given twice; it can be read only once", 2);
        stdinTaken = true;
      }
      return new FileInputStream(FileDescriptor.in);
    }
    if (userPath.isEmpty()) throw new InputException("dotplot: an input file name is empty", 1);
    Path p = Paths.get(userPath);
    if (!Files.exists(p)) throw new InputException("dotplot: cannot read '" + userPath + "': no such file", 1);
    if (Files.isDirectory(p)) throw new InputException("dotplot: cannot read '" + userPath + "': it is a folder", 1);
    if (!Files.isReadable(p)) throw new InputException("dotplot: cannot read '" + userPath + "': permission denied", 1);
    return new FileInputStream(p.toFile());
  }

  /** The text (FASTA or a track): raw itself, or its gzip content when it starts with gzip's magic bytes. */
  static InputStream decompressed(InputStream raw, String label) throws IOException, InputException {
    BufferedInputStream in = new BufferedInputStream(raw, 1 << 16);
    in.mark(8);
    byte[] head = new byte[6];
    int n = in.readNBytes(head, 0, head.length);
    in.reset();
    if (n >= 2 && (head[0] & 0xff) == 0x1f && (head[1] & 0xff) == 0x8b)
      return new GZIPInputStream(new Waiting(in), 1 << 16);
    String other = null;
    if (n >= 3 && head[0] == 'B' && head[1] == 'Z' && head[2] == 'h') other = "bzip2";
    if (n >= 6 && (head[0] & 0xff) == 0xfd && head[1] == '7' && head[2] == 'z' && head[3] == 'X'
        && head[4] == 'Z' && head[5] == 0) other = "xz";
    if (n >= 4 && (head[0] & 0xff) == 0x28 && (head[1] & 0xff) == 0xb5 && (head[2] & 0xff) == 0x2f
        && (head[3] & 0xff) == 0xfd) other = "zstd";
    if (other != null)
      throw new InputException("dotplot: cannot read '" + label + "': it is compressed with " + other
          + "; give it uncompressed or gzip-compressed", 1);
    return in;
  }

  /**
   * Reports "more to come" until the real end of the stream. GZIPInputStream
   * reads the next member of a multi-member file (bgzip, concatenated gzip)
   * only when available() is positive; on a pipe that is momentarily empty it
   * would stop early and lose the rest without a word.
   */
  private static final class Waiting extends FilterInputStream {
    Waiting(BufferedInputStream in) { super(in); }

    @Override
    public int available() throws IOException {
      int a = in.available();
      if (a > 0) return a;
      in.mark(1);
      int b = in.read();
      in.reset();
      return b < 0 ? 0 : 1;
    }
  }

  /** The byte-level reader: checks the text and writes the copy as it goes. */
  private static final class Parser {
    public final String label;
    final OutputStream out;
    final List<Record> records = new ArrayList<>();

    long written;             // bytes written to the copy
    boolean lineStart = true;
    boolean inHeader;
    boolean sawRecord;
    int preambleBytes;        // bytes seen before the first header, up to 3
    long lineNo = 1;
    final byte[] header = new byte[MAX_HEADER];
    int headerLen;
    final byte[] line = new byte[LINE + 1];
    int lineLen;
    long recordLength;
    long recordOffset;
    long letters, foreign, bases;
    // The current run of N in the record (gapEnd: one past its last base, -1 for none), and the runs kept.
    long gapStart, gapEnd = -1;
    long[] gaps = new long[16];
    int gapValues;

    Parser(String label, OutputStream out) {
      this.label = label;
      this.out = out;
    }

    void feed(byte[] buf, int n) throws IOException, InputException {
      for (int i = 0; i < n; ++i) {
        int b = buf[i] & 0xff;
        if (lineStart && b == '>') {
          endRecord();
          inHeader = true;
          headerLen = 0;
          lineStart = false;
          continue;
        }
        if (inHeader) {
          if (b == '\n') {
            startRecord();
            inHeader = false;
            lineStart = true;
            ++lineNo;
          } else if (b != '\r' && b != 0 && headerLen < MAX_HEADER) {
            header[headerLen++] = (byte) b;
          }
          continue;
        }
        if (!sawRecord) {
          preamble(b);
          continue;
        }
        i = sequence(buf, i, n);
        lineStart = i < n;  // stopped on a line end
      }
    }

    /**
     * Copies sequence text from buf[i] up to the next line end (or n), the hot
     * loop of the reader: counters live in locals until the line is done.
     * Returns the index of the line end, or n.
     */
    int sequence(byte[] buf, int i, int n) throws IOException {
      byte[] out = line;
      int len = lineLen;
      long count = 0, other = 0;
      for (; i < n; ++i) {
        int b = buf[i] & 0xff;
        byte c = CLASS[b];
        if (c == BASE) {
          out[len++] = (byte) b;
        } else if (c == NEWLINE) {
          break;
        } else if (c == SKIP) {
          continue;
        } else if (c == UNKNOWN) {
          noteUnknown(recordLength + count);
          out[len++] = (byte) b;
        } else {
          out[len++] = 'N';
          if (c == FOREIGN) ++other;
        }
        ++count;
        if (len == LINE) {
          lineLen = len;
          flushLine();
          len = 0;
        }
      }
      lineLen = len;
      letters += count;
      recordLength += count;
      foreign += other;
      return i;
    }

    /** A byte before the first header: blank lines pass, anything else is not FASTA. */
    void preamble(int b) throws InputException {
      // A byte-order mark, as some Windows editors write, is not text.
      if (preambleBytes < 3 && b == BOM[preambleBytes] && lineNo == 1) {
        ++preambleBytes;
        return;
      }
      preambleBytes = 3;
      if (b == '\n') {
        lineStart = true;
        ++lineNo;
        return;
      }
      lineStart = false;
      if (b == ' ' || b == '\t' || b == '\r') return;
      if (b == '@')
        throw new InputException("dotplot: '" + label + "' is FASTQ (reads with qualities); give the reads as FASTA", 1);
      throw new InputException("dotplot: '" + label + "' is not FASTA: line " + lineNo
          + " comes before the first '>' header line", 1);
    }

    void startRecord() throws IOException {
      sawRecord = true;
      recordOffset = written;
      recordLength = 0;
      lineLen = 0;
      gapEnd = -1;
      gapValues = 0;
      if (headerLen == MAX_HEADER) headerLen = wholeCharacters(header, headerLen);
      out.write('>');
      out.write(header, 0, headerLen);
      out.write('\n');
      written += headerLen + 2;
    }

    void endRecord() throws IOException {
      if (!sawRecord) return;
      if (lineLen > 0) flushLine();
      String text = new String(header, 0, headerLen, StandardCharsets.UTF_8);
      Record r = new Record(firstWord(text), text, recordLength, recordOffset);
      endGap();
      if (gapValues > 0) r.gaps = Arrays.copyOf(gaps, gapValues);
      records.add(r);
      bases += recordLength;
    }

    /** An N at base at of the record: it extends the current run, or ends it and starts another. */
    void noteUnknown(long at) {
      if (at != gapEnd) {
        endGap();
        gapStart = at;
      }
      gapEnd = at + 1;
    }

    /** Keeps the current run of N if it is long enough. */
    void endGap() {
      if (gapEnd - gapStart >= MIN_GAP) {
        if (gapValues == gaps.length) gaps = Arrays.copyOf(gaps, gapValues * 2);
        gaps[gapValues++] = gapStart;
        gaps[gapValues++] = gapEnd;
      }
      gapEnd = -1;
    }

    void flushLine() throws IOException {
      line[lineLen] = '\n';
      out.write(line, 0, lineLen + 1);
      written += lineLen + 1;
      lineLen = 0;
    }

    void finish() throws IOException, InputException {
      if (inHeader) startRecord();  // a last header without a line end
      endRecord();
      if (!sawRecord) {
        if (lineNo == 1 && lineStart)
          throw new InputException("dotplot: '" + label + "' is empty", 1);
        throw new InputException("dotplot: '" + label + "' is not FASTA: it has no '>' header line", 1);
      }
      if (bases == 0)
        throw new InputException("dotplot: '" + label + "' holds no bases: "
            + (records.size() == 1 ? "its one record is empty" : "all its " + records.size() + " records are empty"), 1);
      if (foreign * 10 > letters)
        throw new InputException("dotplot: '" + label + "' looks like protein: " + foreign + " of its " + letters
            + " letters are not nucleotide codes (ACGTURYSWKMBDHVN)", 1);
    }
  }

  private static final int[] BOM = {0xef, 0xbb, 0xbf};

  /** The length of text[0, n) without a UTF-8 character cut off at its end. */
  static int wholeCharacters(byte[] text, int n) {
    int lead = n;
    while (lead > 0 && (text[lead - 1] & 0xc0) == 0x80) --lead;
    if (lead == 0) return n;
    int b = text[lead - 1] & 0xff;
    int size = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
    return n - (lead - 1) < size ? lead - 1 : n;
  }

  static String firstWord(String header) {
    int i = 0, n = header.length();
    while (i < n && isBlank(header.charAt(i))) ++i;
    int start = i;
    while (i < n && !isBlank(header.charAt(i))) ++i;
    return header.substring(start, i);
  }

  private static boolean isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\u000b' || c == '\f';
  }
}
