import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

/** Stand-in until the inputs branch is merged: a FASTA file read once into a normalised copy. */
final class FastaInput {
  static final class Record {
    final String name;
    final String header;
    final long length;
    final long offset;

    Record(String name, String header, long length, long offset) {
      this.name = name;
      this.header = header;
      this.length = length;
      this.offset = offset;
    }
  }

  final String label;
  final Path fasta;
  final List<Record> records;

  private FastaInput(String label, Path fasta, List<Record> records) {
    this.label = label;
    this.fasta = fasta;
    this.records = records;
  }

  static FastaInput read(String userPath, TempDir tmp) throws InputException {
    Path copy = tmp.newFile("input", ".fa");
    List<Record> recs = new ArrayList<>();
    try (InputStream in = new BufferedInputStream(Files.newInputStream(Paths.get(userPath)), 1 << 16);
         OutputStream out = new BufferedOutputStream(Files.newOutputStream(copy), 1 << 16)) {
      long written = 0, start = 0, len = 0;
      StringBuilder header = null;
      String hdr = null;
      boolean lineStart = true;
      int b;
      while ((b = in.read()) >= 0) {
        if (b == '\r') continue;
        if (lineStart && b == '>') {
          if (hdr != null) recs.add(record(hdr, len, start));
          header = new StringBuilder();
          start = written;
          len = 0;
        } else if (header != null && b != '\n') {
          header.append((char) b);
        } else if (header != null) {
          hdr = header.toString();
          header = null;
        } else if (hdr != null && b != '\n' && b != ' ' && b != '\t') {
          ++len;
        }
        out.write(b);
        ++written;
        lineStart = b == '\n';
      }
      if (header != null) hdr = header.toString();
      if (hdr != null) recs.add(record(hdr, len, start));
      if (!lineStart) out.write('\n');
    } catch (IOException ex) {
      throw new InputException("dotplot: cannot read '" + userPath + "': " + ex.getMessage(), 1);
    }
    if (recs.isEmpty()) throw new InputException("dotplot: '" + userPath + "' holds no FASTA record", 1);
    return new FastaInput(userPath, copy, recs);
  }

  private static Record record(String header, long len, long offset) {
    String h = new String(header.getBytes(StandardCharsets.ISO_8859_1), StandardCharsets.UTF_8).strip();
    int end = 0;
    while (end < h.length() && !Character.isWhitespace(h.charAt(end))) ++end;
    return new Record(h.substring(0, end), h, len, offset);
  }
}
