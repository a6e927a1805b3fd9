package tovrin.view;

import java.io.ByteArrayOutputStream;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The parameters of a request's query string, decoded strictly: %XX escapes
 * of UTF-8 text, '+' kept as itself (record names hold no spaces, and may hold
 * '+'), names repeated for lists. A malformed escape, text that is not UTF-8
 * or an over-long query is a bad request.
 */
final class QueryString {
  /** The longest query string taken: about 10,000 regions. */
  static final int MAX_LENGTH = 1 << 20;

  private final Map<String, List<String>> mValues = new LinkedHashMap<>();

  private QueryString() {}

  static QueryString parse(String raw) throws HttpError {
    QueryString q = new QueryString();
    if (raw == null || raw.isEmpty()) return q;
    if (raw.length() > MAX_LENGTH)
      throw HttpError.badRequest("dotplot: the request's query is longer than " + MAX_LENGTH + " characters");
    for (String part : raw.split("&", -1)) {
      if (part.isEmpty()) continue;
      int eq = part.indexOf('=');
      String name = decode(eq < 0 ? part : part.substring(0, eq));
      String value = eq < 0 ? "" : decode(part.substring(eq + 1));
      q.mValues.computeIfAbsent(name, k -> new ArrayList<>()).add(value);
    }
    return q;
  }

  /** Every value of a parameter, in order; empty when it is not there. */
  List<String> all(String name) {
    return mValues.getOrDefault(name, List.of());
  }

  /** The value of a parameter given at most once; null when it is not there. */
  String one(String name) throws HttpError {
    List<String> v = all(name);
    if (v.size() > 1) throw HttpError.badRequest("dotplot: parameter '" + name + "' is given more than once");
    return v.isEmpty() ? null : v.get(0);
  }

  /** Refuses a parameter outside the given names (a misspelt one would otherwise be ignored). */
  void only(Set<String> names) throws HttpError {
    for (String n : mValues.keySet())
      if (!names.contains(n)) throw HttpError.badRequest("dotplot: unknown parameter '" + shown(n) + "'");
  }

  private static String decode(String s) throws HttpError {
    if (s.indexOf('%') < 0) return s;
    ByteArrayOutputStream b = new ByteArrayOutputStream(s.length());
    for (int i = 0; i < s.length(); ++i) {
      char c = s.charAt(i);
      if (c != '%') {
        byte[] u = String.valueOf(c).getBytes(StandardCharsets.UTF_8);
        b.write(u, 0, u.length);
        continue;
      }
      int hi = i + 2 < s.length() ? Character.digit(s.charAt(i + 1), 16) : -1;
      int lo = hi >= 0 ? Character.digit(s.charAt(i + 2), 16) : -1;
      if (lo < 0) throw HttpError.badRequest("dotplot: a malformed %-escape in the request's query");
      b.write(hi * 16 + lo);
      i += 2;
    }
    try {
      return StandardCharsets.UTF_8.newDecoder().onMalformedInput(CodingErrorAction.REPORT)
          .onUnmappableCharacter(CodingErrorAction.REPORT).decode(ByteBuffer.wrap(b.toByteArray())).toString();
    } catch (CharacterCodingException ex) {
      throw HttpError.badRequest("dotplot: the request's query is not UTF-8 text");
    }
  }

  /** Text from a request as it may be shown in a one-line answer: control characters as '?', at most 200 characters. */
  static String shown(String s) {
    StringBuilder b = new StringBuilder();
    for (int i = 0; i < s.length() && b.length() < 200; ++i) {
      char c = s.charAt(i);
      b.append(Character.isISOControl(c) ? '?' : c);
    }
    return s.length() > 200 ? b.append("...").toString() : b.toString();
  }
}
