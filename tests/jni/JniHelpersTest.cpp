// The binding helpers and lifecycle entry points, run against a fake JNIEnv.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "jni/ArrayConvert.h"
#include "jni/FailingNew.h"
#include "jni/FakeJni.h"
#include "jni/JniUtil.h"

extern "C" {
jlong Java_MarluJNI_new_1Tovrin(JNIEnv*, jclass);
void Java_MarluJNI_delete_1Tovrin(JNIEnv*, jclass, jlong);
jint Java_MarluJNI_get_1Tovrin_1mWindowWidth(JNIEnv*, jclass, jlong);
void Java_MarluJNI_set_1Tovrin_1mWindowWidth(JNIEnv*, jclass, jlong, jint);
jint Java_MarluJNI_Tovrin_1GetScale(JNIEnv*, jclass, jlong);
void Java_MarluJNI_Tovrin_1SetScale(JNIEnv*, jclass, jlong, jint);
}

namespace {

using Calls = std::vector<std::string>;

// java_exceptions is indexed by code minus one for codes 1 to 8. A ninth entry with code 0 ends
// the table and carries the UnknownError fallback.
TEST(JavaExceptions, TableMapsEachCodeAndEndsWithCodeZero) {
    const char* expected[] = {"java/lang/OutOfMemoryError",     "java/io/IOException",
                              "java/lang/RuntimeException",     "java/lang/IndexOutOfBoundsException",
                              "java/lang/ArithmeticException",  "java/lang/IllegalArgumentException",
                              "java/lang/NullPointerException", "java/lang/UnknownError"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(i + 1, java_exceptions[i].code);
        EXPECT_STREQ(expected[i], java_exceptions[i].java_exception);
    }
    EXPECT_EQ(0, java_exceptions[8].code);
    EXPECT_STREQ("java/lang/UnknownError", java_exceptions[8].java_exception);
}

// Codes outside 1 to 8 (42, 0, -3) fall through to the terminator's UnknownError. Every case makes
// the same three calls in order: clear, find, throw.
TEST(JavaExceptions, ClearsFindsThenThrows) {
    struct Case {
        int code;
        const char* cls;
    } cases[] = {{1, "java/lang/OutOfMemoryError"}, {7, "java/lang/NullPointerException"},
                 {8, "java/lang/UnknownError"},     {42, "java/lang/UnknownError"},
                 {0, "java/lang/UnknownError"},     {-3, "java/lang/UnknownError"}};
    for (const Case& c : cases) {
        FakeJni jni;
        SWIG_JavaThrowException(jni.Env(), static_cast<SWIG_JavaExceptionCodes>(c.code), "m");
        EXPECT_EQ((Calls{"clear", std::string("find:") + c.cls, std::string("throw:") + c.cls + ":m"}), jni.mCalls)
            << "code " << c.code;
    }
}

// The clear still runs before the failed lookup, so the old pending exception is gone and no new
// one replaces it.
TEST(JavaExceptions, MissingClassRaisesNothing) {
    FakeJni jni;
    jni.mFindClassFails = true;
    jni.mPending = "java/lang/Error:old";
    SWIG_JavaThrowException(jni.Env(), SWIG_JavaIOException, "m");
    EXPECT_EQ((Calls{"clear", "find:java/io/IOException"}), jni.mCalls);
    EXPECT_EQ("", jni.mPending);
}

// The pointer's bytes are copied into the start of the jlong and the remaining bytes are zero. On
// a 64-bit build the zero-check loop runs no times. Null maps to handle 0, and handle 0 maps back
// to null.
TEST(Handle, PointerSitsInTheFirstBytesAndTheRestIsZero) {
    int x = 0;
    jlong h = ToHandle(&x);
    unsigned char bytes[sizeof(jlong)];
    std::memcpy(bytes, &h, sizeof(h));
    int* p = &x;
    EXPECT_EQ(0, std::memcmp(bytes, &p, sizeof(p)));
    for (std::size_t i = sizeof(p); i < sizeof(jlong); ++i) EXPECT_EQ(0, bytes[i]);
    EXPECT_EQ(&x, FromHandle<int>(h));
    EXPECT_EQ(0, ToHandle<int>(nullptr));
    EXPECT_EQ(nullptr, FromHandle<Tovrin>(0));
}

TEST(Lifecycle, NewGivesAnEngineWithDefaults) {
    FakeJni jni;
    jlong h = Java_MarluJNI_new_1Tovrin(jni.Env(), nullptr);
    ASSERT_NE(0, h);
    Tovrin* t = FromHandle<Tovrin>(h);
    EXPECT_EQ(200, t->mScale);
    EXPECT_EQ(10, t->mSampleIncrement);
    EXPECT_EQ(11u, t->mThinModulus);
    EXPECT_EQ(0u, t->mThinRemainder);
    // The setter stores a negative scale unchanged, and the getter returns it as stored.
    Java_MarluJNI_Tovrin_1SetScale(jni.Env(), nullptr, h, -9);
    EXPECT_EQ(-9, Java_MarluJNI_Tovrin_1GetScale(jni.Env(), nullptr, h));
    Java_MarluJNI_delete_1Tovrin(jni.Env(), nullptr, h);
    // Deleting handle 0 returns quietly. The check below shows the whole lifecycle made no JNI
    // call.
    Java_MarluJNI_delete_1Tovrin(jni.Env(), nullptr, 0);
    EXPECT_TRUE(jni.mCalls.empty());
}

// Under NoMemory the engine's allocation inside new_Tovrin fails. The entry point reports
// OutOfMemoryError and returns handle 0. The fake's ThrowNew can still build the message through
// its AllowMemory scope.
TEST(Lifecycle, NewWithoutMemoryRaisesOutOfMemoryErrorAndGivesZero) {
    FakeJni jni;
    jlong h;
    {
        NoMemory none;
        h = Java_MarluJNI_new_1Tovrin(jni.Env(), nullptr);
    }
    EXPECT_EQ(0, h);
    EXPECT_EQ("java/lang/OutOfMemoryError:native memory allocation failed", jni.mPending);
}

// With handle 0 the setter makes no JNI call at all, while the getter raises NullPointerException
// and returns 0.
TEST(Fields, HandleZero) {
    FakeJni jni;
    Java_MarluJNI_set_1Tovrin_1mWindowWidth(jni.Env(), nullptr, 0, 5);
    EXPECT_TRUE(jni.mCalls.empty());
    EXPECT_EQ(0, Java_MarluJNI_get_1Tovrin_1mWindowWidth(jni.Env(), nullptr, 0));
    EXPECT_EQ("java/lang/NullPointerException:Attempt to use a null Tovrin handle", jni.mPending);
}

// CallEngine maps bad_alloc to OutOfMemoryError. Other std exceptions become RuntimeException
// carrying their what() text, and anything else becomes RuntimeException with a fixed text. Each
// case returns 0.
TEST(Guard, ExceptionsBecomeJavaExceptionsAndANeutralResult) {
    Tovrin t;
    jlong h = ToHandle(&t);
    {
        FakeJni jni;
        EXPECT_EQ(0, CallEngine(jni.Env(), h, [](Tovrin&) -> int { throw std::bad_alloc(); }));
        EXPECT_EQ("java/lang/OutOfMemoryError:native memory allocation failed", jni.mPending);
    }
    {
        FakeJni jni;
        EXPECT_EQ(0, CallEngine(jni.Env(), h, [](Tovrin&) -> int { throw std::out_of_range("row 7"); }));
        EXPECT_EQ("java/lang/RuntimeException:row 7", jni.mPending);
    }
    {
        FakeJni jni;
        // The lambda returns void here, and CallEngine accepts it.
        CallEngine(jni.Env(), h, [](Tovrin&) { throw 3; });
        EXPECT_EQ("java/lang/RuntimeException:unknown native exception", jni.mPending);
    }
    {
        FakeJni jni;
        bool called = false;
        // With a null handle the lambda is never run.
        EXPECT_EQ(0, CallEngine(jni.Env(), 0, [&](Tovrin&) {
                      called = true;
                      return 5;
                  }));
        EXPECT_FALSE(called);
        EXPECT_EQ("java/lang/NullPointerException:Attempt to use a null Tovrin handle", jni.mPending);
    }
    {
        FakeJni jni;
        // On success the lambda's value is returned and the env is not touched.
        EXPECT_EQ(200, CallEngine(jni.Env(), h, [](Tovrin& e) { return e.GetScale(); }));
        EXPECT_TRUE(jni.mCalls.empty());
    }
}

// The engine receives the path bytes unchanged. The UTF chars are released only after the engine
// call, even when the engine throws, so mOutstandingUtf is back to 0 in both cases.
TEST(Paths, JavaStringIsReleasedAfterTheEngineCallEvenWhenItThrows) {
    Tovrin t;
    FakeString s{"/tmp/q\xc3\xa9.fa"};
    {
        FakeJni jni;
        std::string got;
        CallEngineWithPath(jni.Env(), ToHandle(&t), FakeJni::String(s), [&](Tovrin&, std::string p) {
            jni.mCalls.push_back("engine");
            got = p;
        });
        EXPECT_EQ(s.mUtf, got);
        EXPECT_EQ((Calls{"utf", "engine", "release-utf"}), jni.mCalls);
        EXPECT_EQ(0, jni.mOutstandingUtf);
    }
    {
        FakeJni jni;
        CallEngineWithPath(jni.Env(), ToHandle(&t), FakeJni::String(s),
                           [&](Tovrin&, std::string) { throw std::runtime_error("disk"); });
        EXPECT_EQ(0, jni.mOutstandingUtf);
        EXPECT_EQ("java/lang/RuntimeException:disk", jni.mPending);
    }
}

TEST(Paths, NoEngineCallWithoutAPath) {
    Tovrin t;
    bool called = false;
    auto engine = [&](Tovrin&, std::string) { called = true; };
    {
        FakeJni jni;  // null Java String
        CallEngineWithPath(jni.Env(), ToHandle(&t), nullptr, engine);
        EXPECT_EQ("java/lang/NullPointerException:null string", jni.mPending);
    }
    {
        // Only the "utf" call is logged: the helper neither clears the VM's OutOfMemoryError nor
        // throws its own.
        FakeJni jni;  // the VM cannot give the bytes: its own error stays
        jni.mUtfCharsFail = true;
        FakeString s{"x"};
        CallEngineWithPath(jni.Env(), ToHandle(&t), FakeJni::String(s), engine);
        EXPECT_EQ((Calls{"utf"}), jni.mCalls);
        EXPECT_EQ("java/lang/OutOfMemoryError:utf", jni.mPending);
    }
    {
        FakeJni jni;  // null native string
        // Native string handle 0 is refused before any engine call.
        CallEngineWithNativeString(jni.Env(), ToHandle(&t), 0, engine);
        EXPECT_EQ("java/lang/NullPointerException:Attempt to dereference null string", jni.mPending);
    }
    {
        FakeJni jni;  // handle 0, the Java string is still released
        FakeString s{"x"};
        // The Java string was already fetched, so it is still released when the handle turns out
        // to be 0.
        CallEngineWithPath(jni.Env(), 0, FakeJni::String(s), engine);
        EXPECT_EQ("java/lang/NullPointerException:Attempt to use a null Tovrin handle", jni.mPending);
        EXPECT_EQ(0, jni.mOutstandingUtf);
    }
    // One flag is shared by all four cases above, so this single check covers every one of them.
    EXPECT_FALSE(called);
    {
        FakeJni jni;
        // The three bytes, including the embedded null, reach the engine intact, which shows the
        // native string is passed as a std::string and not as a C string.
        std::string native("a\0b", 3);
        std::string got;
        CallEngineWithNativeString(jni.Env(), ToHandle(&t), ToHandle(&native),
                                   [&](Tovrin&, std::string p) { got = p; });
        EXPECT_EQ(native, got);
    }
}

// SWIG_JavaArrayInInt returns 1 and fills jarr with the Java elements and carr with a new C array.
// SWIG_JavaArrayArgoutInt writes carr back into the Java array and releases the elements, but carr
// stays with the caller, hence the delete[] below.
TEST(Arrays, InOutAndArgoutOnIntArrays) {
    FakeJni jni;
    FakeIntArray a{{3, -1, 7}};
    jint* jarr = nullptr;
    int* carr = nullptr;
    ASSERT_EQ(1, SWIG_JavaArrayInInt(jni.Env(), &jarr, &carr, FakeJni::Ints(a)));
    EXPECT_EQ(-1, carr[1]);
    carr[1] = 99;
    SWIG_JavaArrayArgoutInt(jni.Env(), jarr, carr, FakeJni::Ints(a));
    EXPECT_EQ((std::vector<jint>{3, 99, 7}), a.mData);
    EXPECT_EQ(0, jni.mOutstandingArrays);
    delete[] carr;

    uint32_t* u = nullptr;
    // A null Java array raises NullPointerException and returns 0.
    EXPECT_EQ(0, SWIG_JavaArrayInUlong(jni.Env(), nullptr, &u, nullptr));
    EXPECT_EQ("java/lang/NullPointerException:null array", jni.mPending);
}

TEST(Arrays, InFailures) {
    {
        FakeJni jni;
        jni.mArrayElementsFail = true;
        FakeIntArray a{{1}};
        jint* jarr = nullptr;
        int* carr = nullptr;
        // When the elements cannot be fetched, 0 is returned and no JNI call is logged, so the
        // helper raises nothing itself.
        EXPECT_EQ(0, SWIG_JavaArrayInInt(jni.Env(), &jarr, &carr, FakeJni::Ints(a)));
        EXPECT_TRUE(jni.mCalls.empty());
    }
    {
        FakeJni jni;
        FakeIntArray a{{1, 2}};
        jint* jarr = nullptr;
        int32_t* carr = nullptr;
        int r;
        {
            // Only the helper's own C array fails here, since the fake fetches the elements under
            // AllowMemory. The helper gives those elements back, leaves carr null and raises
            // OutOfMemoryError.
            NoMemory none;
            r = SWIG_JavaArrayInLong(jni.Env(), &jarr, &carr, FakeJni::Ints(a));
        }
        EXPECT_EQ(0, r);
        EXPECT_EQ(nullptr, carr);
        EXPECT_EQ(0, jni.mOutstandingArrays) << "the Java elements are given back";
        EXPECT_EQ("java/lang/OutOfMemoryError:array memory allocation failed", jni.mPending);
    }
}

}  // namespace
