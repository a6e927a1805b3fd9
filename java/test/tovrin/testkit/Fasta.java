package tovrin.testkit;

import java.io.IOException;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/** Small FASTA fixtures for tests in every package: fixed random bases, their reverse complement, files. */
public final class Fasta {
  private Fasta() {}

  /** Bases from a fixed linear congruential sequence: the same files on every run. */
  public static String randomBases(long seed, int n) {
    StringBuilder b = new StringBuilder(n);
    long x = seed * 0x9E3779B97F4A7C15L + 1;
    for (int i = 0; i < n; i++) {
      x = x * 6364136223846793005L + 1442695040888963407L;
      b.append("ACGT".charAt((int) (x >>> 62)));
    }
    return b.toString();
  }

  public static String reverseComplement(String s) {
    StringBuilder b = new StringBuilder(s.length());
    for (int i = s.length() - 1; i >= 0; i--) {
      b.append("TGCA".charAt("ACGT".indexOf(s.charAt(i))));
    }
    return b.toString();
  }

  /** Records as header text, bases, header text, bases, ...; 60 bases per line. */
  public static void writeFasta(Path p, String... headerThenBases) throws IOException {
    try (Writer w = Files.newBufferedWriter(p, StandardCharsets.US_ASCII)) {
      for (int r = 0; r < headerThenBases.length; r += 2) {
        w.write(">" + headerThenBases[r] + "\n");
        String s = headerThenBases[r + 1];
        for (int i = 0; i < s.length(); i += 60) {
          w.write(s, i, Math.min(60, s.length() - i));
          w.write("\n");
        }
      }
    }
  }
}
