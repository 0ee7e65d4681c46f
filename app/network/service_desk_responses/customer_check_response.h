/*
 * Models the customer-check body as a tree: CustomerCheck holds a User, which in turn holds
 * Avatars, TimeZone and Language. Each struct pairs its JSON keys with its members in one fields
 * template, which hands them one after the other to a visitor. The members are optional, so an
 * absent value stays distinct from an empty text, a zero or a false, and isCustomer depends on
 * that difference.
 */
#pragma once

// The service desk's answer to "which kind of user is this" at sign-in. Every
// writer writes all keys, absent ones as null.

#include "app/network/board_responses/field_io.h"

namespace orvane::models::service_desk {

struct Avatars {
    std::optional<QString> xsmall;
    std::optional<QString> small;
    std::optional<QString> medium;
    std::optional<QString> large;
    std::optional<QString> xlarge;

    // Self is deduced, so one list serves both a const object that is read and a mutable one that
    // is filled. A member without a line here stays unknown to the visitor.
    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("xsmall", s.xsmall);
        v("small", s.small);
        v("medium", s.medium);
        v("large", s.large);
        v("xlarge", s.xlarge);
    }
    ORVANE_FIELD_MODEL(Avatars)
};

struct TimeZone {
    std::optional<QString> id;
    std::optional<QString> regionKey;
    std::optional<QString> city;
    std::optional<QString> gmtOffset;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("id", s.id);
        v("regionKey", s.regionKey);
        v("city", s.city);
        v("gmtOffset", s.gmtOffset);
    }
    ORVANE_FIELD_MODEL(TimeZone)
};

struct Language {
    std::optional<QString> key;
    std::optional<QString> displayName;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("key", s.key);
        v("displayName", s.displayName);
    }
    ORVANE_FIELD_MODEL(Language)
};

// The customer-check user (not the account row).
struct User {
    std::optional<QString> key;
    std::optional<QString> userName;
    std::optional<Avatars> avatars;
    std::optional<QString> displayName;
    std::optional<QString> email;
    std::optional<TimeZone> timezone;
    std::optional<QString> calendarResource;
    std::optional<Language> language;
    std::optional<bool> canChangePassword;
    std::optional<bool> canUpdateUser;
    std::optional<qint64> allOpenRequestsCount;
    std::optional<qint64> pendingApprovalsCount;
    std::optional<qint64> approvalsCount;
    std::optional<QString> notificationType;
    // An empty optional does not compare equal to false, so isCustomer needs this flag and
    // agentForPortal to have been sent. With this one false and the other absent, the user does
    // not count as a customer.
    std::optional<bool> canAdministerJIRA;
    std::optional<bool> agentForPortal;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("key", s.key);
        v("userName", s.userName);
        v("avatars", s.avatars);
        v("displayName", s.displayName);
        v("email", s.email);
        v("timezone", s.timezone);
        v("calendarResource", s.calendarResource);
        v("language", s.language);
        v("canChangePassword", s.canChangePassword);
        v("canUpdateUser", s.canUpdateUser);
        v("allOpenRequestsCount", s.allOpenRequestsCount);
        v("pendingApprovalsCount", s.pendingApprovalsCount);
        v("approvalsCount", s.approvalsCount);
        v("notificationType", s.notificationType);
        v("canAdministerJIRA", s.canAdministerJIRA);
        v("agentForPortal", s.agentForPortal);
    }
    ORVANE_FIELD_MODEL(User)

    // A customer is neither a Jira administrator nor an agent: both flags
    // present and false.
    bool isCustomer() const { return canAdministerJIRA == false && agentForPortal == false; }
};

struct CustomerCheck {
    std::optional<QString> xsrfToken;
    // May be absent, so test it before calling isCustomer on it.
    std::optional<User> user;

    template <class Self, class V>
    static void fields(Self &s, V &&v)
    {
        v("xsrfToken", s.xsrfToken);
        v("user", s.user);
    }
    ORVANE_FIELD_MODEL(CustomerCheck)
};

} // namespace orvane::models::service_desk
