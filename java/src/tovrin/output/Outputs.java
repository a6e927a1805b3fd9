package tovrin.output;

import java.io.OutputStream;
import java.util.ArrayList;
import java.util.List;
import tovrin.input.InputException;

/**
 * The outputs of one run, checked one after the other before any work: each
 * is refused when it is a file the run reads (avoid) or another of its
 * outputs, and standard output can take one output only.
 */
public final class Outputs {
  private final OutputStream standardOutput;
  private String noStandardOutput;
  private final List<String> avoided = new ArrayList<>();
  private final List<OutputTarget> targets = new ArrayList<>();

  /** standardOutput: the user's standard output, where '-' goes; null when there is none. */
  public Outputs(OutputStream standardOutput) {
    this.standardOutput = standardOutput;
  }

  /** Refuses standard output as an output (status 2): why is the rest of the line after "will not write '-': ". */
  public Outputs refuseStandardOutput(String why) {
    noStandardOutput = why;
    return this;
  }

  /** Files an output must never be, such as the inputs; null and '-' (standard input) are skipped. */
  public Outputs avoid(String... files) {
    for (String f : files)
      if (f != null && !f.equals("-")) avoided.add(f);
    return this;
  }

  /** Resolves and checks userPath; the refusal is one line (status 1, or 2 for a bad combination of options). */
  public OutputTarget check(String userPath) throws InputException {
    OutputTarget t = OutputTarget.resolve(userPath, standardOutput);
    if (t.isStandardOutput()) {
      if (standardOutput == null)
        throw new InputException("dotplot: cannot write '" + userPath + "': there is no standard output here", 1);
      if (noStandardOutput != null)
        throw new InputException("dotplot: will not write '" + userPath + "': " + noStandardOutput, 2);
      for (OutputTarget o : targets)
        if (o.isStandardOutput())
          throw new InputException("dotplot: standard output " + (o.name.equals(userPath) ? "('" + userPath + "') is given"
              : "is given as '" + o.name + "' and as '" + userPath + "'") + " for two outputs; it can take only one", 2);
    } else {
      for (String f : avoided)
        if (t.isSameFileAs(f)) throw alsoOnCommandLine(userPath, f);
      for (OutputTarget o : targets)
        if (!o.isStandardOutput() && t.isSameFileAs(o.name)) throw alsoOnCommandLine(userPath, o.name);
    }
    targets.add(t);
    return t;
  }

  private static InputException alsoOnCommandLine(String name, String other) {
    return new InputException("dotplot: will not write '" + name + "': it is also '" + other + "' on the command line", 1);
  }
}
