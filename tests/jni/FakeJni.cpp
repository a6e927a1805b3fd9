/*
 * Gives a JNIEnv a small function table whose entries log to the owning FakeJni and emulate
 * classes, exceptions, strings and int arrays in process memory. Each entry finds its FakeJni
 * through the table's reserved0 slot, which the constructor sets. Entries that allocate open an
 * AllowMemory scope, so they keep working while a NoMemory scope makes the code under test fail.
 * String and array contents are handed out as new[] copies counted in the mOutstanding fields, and
 * the release entries decrement those counts and free the copies.
 */
#include "jni/FakeJni.h"

#include "jni/FailingNew.h"

#include <cstring>
#include <list>

namespace {

// The owner sits in the functions table's spare slot.
FakeJni& Self(JNIEnv* env) { return *static_cast<FakeJni*>(env->functions->reserved0); }

jclass JNICALL FindClass(JNIEnv* env, const char* name) {
    AllowMemory jvmHeap;
    FakeJni& f = Self(env);
    f.mCalls.push_back(std::string("find:") + name);
    // The call is logged, but no exception is set, so the caller gets null with nothing pending.
    if (f.mFindClassFails) return nullptr;
    // A jclass is the address of its interned name.
    static std::list<std::string> interned;
    for (std::string& s : interned)
        if (s == name) return reinterpret_cast<jclass>(&s);
    interned.push_back(name);
    return reinterpret_cast<jclass>(&interned.back());
}

jint JNICALL ThrowNew(JNIEnv* env, jclass cls, const char* msg) {
    AllowMemory jvmHeap;
    FakeJni& f = Self(env);
    // cls must come from FindClass, because it is read back as the interned std::string. A later
    // throw replaces any pending exception.
    std::string e = *reinterpret_cast<std::string*>(cls) + ":" + msg;
    f.mCalls.push_back("throw:" + e);
    f.mPending = e;
    return 0;
}

void JNICALL ExceptionClear(JNIEnv* env) {
    AllowMemory jvmHeap;
    FakeJni& f = Self(env);
    f.mCalls.push_back("clear");
    f.mPending.clear();
}

void JNICALL DeleteLocalRef(JNIEnv*, jobject) {}

const char* JNICALL GetStringUTFChars(JNIEnv* env, jstring s, jboolean* isCopy) {
    AllowMemory jvmHeap;
    FakeJni& f = Self(env);
    f.mCalls.push_back("utf");
    if (isCopy) *isCopy = JNI_TRUE;
    // On failure the VM's own error is set and nothing is handed out, so mOutstandingUtf does not
    // change.
    if (f.mUtfCharsFail) {
        f.mPending = "java/lang/OutOfMemoryError:utf";
        return nullptr;
    }
    const std::string& u = reinterpret_cast<FakeString*>(s)->mUtf;
    char* copy = new char[u.size() + 1];
    std::memcpy(copy, u.c_str(), u.size() + 1);
    ++f.mOutstandingUtf;
    return copy;
}

void JNICALL ReleaseStringUTFChars(JNIEnv* env, jstring, const char* chars) {
    AllowMemory jvmHeap;
    FakeJni& f = Self(env);
    f.mCalls.push_back("release-utf");
    --f.mOutstandingUtf;
    delete[] chars;
}

jsize JNICALL GetArrayLength(JNIEnv*, jarray a) {
    return static_cast<jsize>(reinterpret_cast<FakeIntArray*>(a)->mData.size());
}

jint* JNICALL GetIntArrayElements(JNIEnv* env, jintArray a, jboolean* isCopy) {
    AllowMemory jvmHeap;
    FakeJni& f = Self(env);
    if (isCopy) *isCopy = JNI_TRUE;
    // This failure is neither logged nor raised as an exception.
    if (f.mArrayElementsFail) return nullptr;
    FakeIntArray* arr = reinterpret_cast<FakeIntArray*>(a);
    jint* copy = new jint[arr->mData.size() + 1];
    std::memcpy(copy, arr->mData.data(), arr->mData.size() * sizeof(jint));
    ++f.mOutstandingArrays;
    return copy;
}

void JNICALL ReleaseIntArrayElements(JNIEnv* env, jintArray a, jint* elems, jint mode) {
    AllowMemory jvmHeap;
    FakeJni& f = Self(env);
    f.mCalls.push_back("release-ints:" + std::to_string(mode));
    FakeIntArray* arr = reinterpret_cast<FakeIntArray*>(a);
    // JNI_ABORT drops the edits. Mode 0 and JNI_COMMIT copy them back, and only JNI_COMMIT keeps
    // the buffer alive.
    if (mode != JNI_ABORT) std::memcpy(arr->mData.data(), elems, arr->mData.size() * sizeof(jint));
    if (mode != JNI_COMMIT) {
        --f.mOutstandingArrays;
        delete[] elems;
    }
}

}  // namespace

FakeJni::FakeJni() : mFns(), mEnv() {
    // The table and env live inside the object and reserved0 points back to it, so a FakeJni must
    // not be copied. Unset entries stay null from the value-initialisation.
    mFns.reserved0 = this;
    mFns.FindClass = FindClass;
    mFns.ThrowNew = ThrowNew;
    mFns.ExceptionClear = ExceptionClear;
    mFns.DeleteLocalRef = DeleteLocalRef;
    mFns.GetStringUTFChars = GetStringUTFChars;
    mFns.ReleaseStringUTFChars = ReleaseStringUTFChars;
    mFns.GetArrayLength = GetArrayLength;
    mFns.GetIntArrayElements = GetIntArrayElements;
    mFns.ReleaseIntArrayElements = ReleaseIntArrayElements;
    mEnv.functions = &mFns;
}
